// The flag's raise: a straight move to the set height.
#include "game/gameplay/mechanisms/FlagComponent.h"

#include "game/gameplay/mechanisms/LinearMove.h"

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
    const Vec3 p = transform().position();
    const Vec3 destination(p.x, _destinationY, p.z);
    if (RoutineHandle h = StartRoutine(
            Co_LinearMove(*this, destination, _transitionTime, _routine, &_onFlagRaised)))
        _routine = h;
}

}  // namespace tether::game
