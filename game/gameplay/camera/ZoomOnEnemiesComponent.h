// Widens the camera's view while active enemies near it are out of sight: once the glide into
// the action view is over, a small state machine asks the rig every frame to hold, recede or
// return to its initial distance.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "game/gameplay/camera/CameraMovement.h"
#include "game/gameplay/camera/State.h"
#include "game/gameplay/creatures/EnemiesContainer.h"

#include <memory>

namespace tether::game {

class ZoomOnEnemiesComponent : public Component {
public:
    /// The state the machine is in; null before the first frame.
    const State* CurrentState() const { return _state.get(); }
    bool IsMachineActive() const { return _isActive; }

    TETHER_BINDING(ZoomOnEnemiesComponent);

    /// The ring around this object: an enemy counts when farther than the inner radius and
    /// nearer than the outer one (m).
    float _minRadius = 0.0f;
    float _maxRadius = 0.0f;
    /// How far beyond the current distance one zoom-out request aims (m).
    float _zoomStep = 0.0f;

protected:
    void OnEnable() override { _isActive = true; }
    void Start() override;
    void Update() override;

private:
    Ref<CameraMovement> _cameraMovement;
    Ref<EnemiesContainer> _enemiesContainer;
    bool _isActive = false;
    bool _isCameraReady = false;
    std::shared_ptr<State> _state;
};

}  // namespace tether::game
