// The lever's turns: normalised linear blends of the pivot's world rotation.
#include "game/gameplay/mechanisms/LeverComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"

namespace tether::game {

// Kept so that whoever looks for the levers in play (the built-in player) needs no scene walk.
TETHER_LIVE_LIST(LeverComponent)

TETHER_COMPONENT(LeverComponent, Component) {
    TETHER_FIELD(_pivot);
    TETHER_FIELD(_onRotation);
    TETHER_FIELD(_offRotation);
    TETHER_FIELD(_transitionTime);
    TETHER_FIELD(_onOnStart);
    TETHER_FIELD(_onTurnOn);
    TETHER_FIELD(_onTurnOff);
    TETHER_OP(TurnOn);
    TETHER_OP(TurnOff);
}

void LeverComponent::Start() {
    _isOn = _onOnStart;
    if (Transform* pivot = _pivot.Get())
        pivot->SetRotation(math::FromEulerDegrees(_onOnStart ? _onRotation : _offRotation));
}

void LeverComponent::TurnOn() {
    _isOn = true;
    TurnTo(_onRotation, &_onTurnOn);
}

void LeverComponent::TurnOff() {
    _isOn = false;
    TurnTo(_offRotation, &_onTurnOff);
}

void LeverComponent::TurnTo(Vec3 eulerDegrees, WiredEvent<>* onRotationDone) {
    StopRoutine(_routine);
    _routine = {};
    // A lever without a pivot has nothing to turn; level data names one.
    if (!_pivot) return;
    if (RoutineHandle h =
            StartRoutine(Co_TurnLever(math::FromEulerDegrees(eulerDegrees), onRotationDone)))
        _routine = h;
}

Routine LeverComponent::Co_TurnLever(Quat destinedRotation, WiredEvent<>* onRotationDone) {
    const Quat start = _pivot->rotation();
    float elapsed = 0.0f;
    while (elapsed < _transitionTime) {
        Transform* pivot = _pivot.Get();
        if (!pivot) co_return;  // the pivot was destroyed mid-turn
        pivot->SetRotation(
            math::Nlerp(start, destinedRotation, math::Clamp01(elapsed / _transitionTime)));
        elapsed += time().deltaTime;
        co_await WaitFrame{};
    }
    _routine = {};
    Transform* pivot = _pivot.Get();
    if (!pivot) co_return;
    pivot->SetRotation(destinedRotation);
    if (onRotationDone) onRotationDone->Invoke();
}

}  // namespace tether::game
