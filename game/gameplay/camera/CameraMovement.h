// The camera rig: rests at the menu anchor, glides to the action anchor when play starts,
// then follows the player from a fixed direction at a distance that eases toward the one the
// zoom operations ask for. Every move goes through the rig's rest-position holder.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "game/core/GameManager.h"
#include "game/gameplay/camera/IOriginalPositionHolder.h"

namespace tether::game {

class CameraMovement : public Component, public SingleInstance<CameraMovement> {
public:
    /// The rig created last, or null once it is gone.

    /// Raised once, when the glide into the action view ends.
    Event<> OnAPTransitionComplete;

    /// Zoom in by the full `_maxZoomIn`, never closer than the initial distance minus it.
    void ZoomIn();
    /// Zoom in by `distanceDelta`, never closer than the initial distance minus `_maxZoomIn`.
    void ZoomIn(float distanceDelta);
    /// Does nothing: there is no default step outward.
    void ZoomOut() {}
    /// Zoom out by `deltaDistance`, with no upper limit.
    void ZoomOut(float deltaDistance);
    /// Holds the present distance.
    void StopZoom();
    /// Returns to the distance at the start of the action phase.
    void ResetZoom();

    bool IsActive() const { return _isActive; }
    bool IsGameStarted() const { return _isGameStarted; }
    bool IsCameraReady() const { return _isCameraReady; }
    float Distance() const { return _distance; }
    float DestinationDistance() const { return _destinationDistance; }
    float InitialDistance() const { return _initialDistance; }

    TETHER_BINDING(CameraMovement);

    /// Duration of the glide from the menu view to the action view (s).
    float _toApTransitionTime = 0.5f;
    /// Fraction of the way to the follow destination covered in each physics step.
    float _positionTransitionSpeed = 0.0f;
    /// Fraction of the way to the destination distance covered in each frame.
    float _distanceTransitionSpeed = 0.03f;
    /// Deepest zoom-in below the initial distance, and the step of ZoomIn() (m).
    float _maxZoomIn = 15.0f;
    Ref<GameObject> _MMPhase;
    Ref<GameObject> _APPhase;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void OnHolderInitialized();
    void OnStartActionPhase();
    void Glide();
    void Follow();

    IOriginalPositionHolder* Holder() const;
    Ref<Component> _originalPositionHolder;
    Ref<GameObject> _target;
    Vec3 _dirToTarget{0.0f};
    float _initialDistance = 0.0f;
    float _destinationDistance = 0.0f;
    float _distance = 0.0f;
    bool _isGameStarted = false;
    bool _isCameraReady = false;
    bool _isActive = false;
    Vec3 _apDestination{0.0f};
    float _apTransitionTimeElapsed = 0.0f;
    Vec3 _destinationPosition{0.0f};
};

}  // namespace tether::game
