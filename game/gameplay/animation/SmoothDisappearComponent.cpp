/*
 * Disappear starts a routine that shrinks the object linearly from the scale it has at that
 * moment, then notifies listeners and destroys this component.
 */
#include "game/gameplay/animation/SmoothDisappearComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

TETHER_COMPONENT(SmoothDisappearComponent, Component) {
    TETHER_FIELD(_transitionTime);
    TETHER_FIELD(_onDisappeared);
    TETHER_OP(Disappear);
}

void SmoothDisappearComponent::Disappear() {
    // The second test covers the time after the routine has ended but before the requested removal
    // is complete, when a new shrink could otherwise start.
    if (IsRoutineRunning(_disappear) || IsDestroying()) return;
    _disappear = StartRoutine(Co_Disappear());
}

Routine SmoothDisappearComponent::Co_Disappear() {
    const Vec3 from = transform().localScale();
    const Vec3 to(0.0f);
    float e = 0.0f;
    // A zero _transitionTime skips the loop, so the object vanishes without waiting a frame.
    while (e < _transitionTime) {
        transform().SetLocalScale(from + (to - from) * math::Clamp01(e / _transitionTime));
        e += time().deltaTime;
        co_await WaitFrame{};
    }
    transform().SetLocalScale(to);
    _onDisappeared.Invoke();
    scene().Destroy(*this);
}

}  // namespace tether::game
