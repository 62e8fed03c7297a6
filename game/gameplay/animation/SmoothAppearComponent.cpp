/*
 * Start stores the object's scale and hides it at zero; Appear then starts a routine that scales
 * it up linearly, notifies listeners and destroys this component. Start must come first, because
 * the routine's target is the scale it stores.
 */
#include "game/gameplay/animation/SmoothAppearComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(SmoothAppearComponent, Component) {
    TETHER_FIELD(_transitionTime);
    TETHER_FIELD(_onAppeared);
    TETHER_OP(Appear);
}

void SmoothAppearComponent::Start() {
    _toScale = transform().localScale();
    transform().SetLocalScale(Vec3(0.0f));
}

void SmoothAppearComponent::Appear() {
    // Once it has appeared the component is on its way out: nothing starts again.
    if (IsRoutineRunning(_appear) || IsDestroying()) return;
    _appear = StartRoutine(Co_Appear());
}

Routine SmoothAppearComponent::Co_Appear() {
    const Vec3 from(0.0f);
    float e = 0.0f;
    while (e < _transitionTime) {
        transform().SetLocalScale(from + (_toScale - from) * math::Clamp01(e / _transitionTime));
        e += time().deltaTime;
        co_await WaitFrame{};
    }
    // The loop ends before the full scale is written, so it is set here; a zero _transitionTime
    // makes the object appear at once.
    transform().SetLocalScale(_toScale);
    // Raised at full scale and before the component's removal, so listeners see the finished
    // object.
    _onAppeared.Invoke();
    scene().Destroy(*this);
}

}  // namespace tether::game
