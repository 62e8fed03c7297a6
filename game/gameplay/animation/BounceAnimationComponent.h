// A looping vertical bounce: each iteration places the object at the rest height of its
// position holder plus the curve's offset, and raises an event when an iteration ends.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/IRef.h"
#include "game/gameplay/animation/CurveAnimationData.h"
#include "game/gameplay/camera/IOriginalPositionHolder.h"

namespace tether::game {

class BounceAnimationComponent : public Component {
public:
    /// Starts or stops the bounce; either way the object goes to the curve's start at once.
    void SetActive(bool value);
    bool IsActive() const { return _isActive; }

    TETHER_BINDING(BounceAnimationComponent);

    CurveAnimationData _animationData;
    bool _activeByDefault = true;
    WiredEvent<> _onIterationComplete;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void PlaceAt(float progress);

    IRef<IOriginalPositionHolder> _originalPositionHolder;
    bool _isActive = false;
    float _timePassed = 0.0f;
};

}  // namespace tether::game
