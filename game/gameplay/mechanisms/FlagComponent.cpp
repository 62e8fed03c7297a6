// The flag's raise: a straight move to the set height.
#include "game/gameplay/mechanisms/FlagComponent.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(FlagComponent, Component)

void FlagComponent::Reflect(TypeBuilder<FlagComponent>& t) {
    t.Field("_transitionTime", &FlagComponent::_transitionTime)
        .Field("_destinationY", &FlagComponent::_destinationY)
        .Field("_onFlagRaised", &FlagComponent::_onFlagRaised)
        .Op("Raise", &FlagComponent::Raise);
}

void FlagComponent::Raise() {
    StopRoutine(_routine);
    _routine = {};
    if (RoutineHandle h = StartRoutine(Co_MoveFlag(_destinationY))) _routine = h;
}

Routine FlagComponent::Co_MoveFlag(float destinationY) {
    const Vec3 start = transform().position();
    const Vec3 destination(start.x, destinationY, start.z);
    float elapsed = 0.0f;
    while (elapsed < _transitionTime) {
        transform().SetPosition(
            math::Lerp(start, destination, math::Clamp01(elapsed / _transitionTime)));
        elapsed += time().deltaTime;
        co_await WaitFrame{};
    }
    transform().SetPosition(destination);
    _routine = {};
    _onFlagRaised.Invoke();
}

}  // namespace tether::game
