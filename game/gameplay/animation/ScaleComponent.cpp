/*
 * Runs a grow and a shrink as one routine, both computed from the rest scale that Start stores.
 * Blink refuses to start a second routine while the first runs, so increments never pile up.
 */
#include "game/gameplay/animation/ScaleComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

TETHER_COMPONENT(ScaleComponent, Component) {
    TETHER_FIELD(_scaleIncrement);
    TETHER_FIELD(_transitionTime);
    TETHER_OP(Blink);
}

void ScaleComponent::Start() { _initialScale = transform().localScale(); }

void ScaleComponent::Blink() {
    if (IsRoutineRunning(_blink)) return;
    _blink = StartRoutine(Co_Blink());
}

Routine ScaleComponent::Co_Blink() {
    // Grow.
    const Vec3 destination = _initialScale + _scaleIncrement;
    float e = 0.0f;
    while (e < _transitionTime) {
        // With an increment of 0.2 and a transition time of 0.15, e = 0.075 gives the rest scale
        // plus 0.1.
        transform().SetLocalScale(_initialScale + (destination - _initialScale) *
                                                      math::Clamp01(e / _transitionTime));
        e += time().deltaTime;
        co_await WaitFrame{};
    }
    // The loop's last step falls short of the peak, so it is set exactly here; a zero
    // _transitionTime comes straight to this line.
    transform().SetLocalScale(destination);
    e = 0.0f;
    const Vec3 peak = transform().localScale();
    // Shrink, starting in the same step.
    while (e < _transitionTime) {
        transform().SetLocalScale(peak + (_initialScale - peak) * math::Clamp01(e / _transitionTime));
        e += time().deltaTime;
        co_await WaitFrame{};
    }
    // Lands exactly on the rest scale, so repeated blinks leave no drift.
    transform().SetLocalScale(_initialScale);
    _blink = {};
}

}  // namespace tether::game
