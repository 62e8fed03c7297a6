// The flag's raise: a straight move to the set height.
#include "game/gameplay/mechanisms/FlagComponent.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/mechanisms/LinearMove.h"

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

// Moves the flag vertically by keeping its current x and z and replacing only the height; a
// repeated Raise stops the running move first.
TETHER_COMPONENT(FlagComponent, Component) {
    TETHER_FIELD(_transitionTime);
    TETHER_FIELD(_destinationY);
    TETHER_FIELD(_onFlagRaised);
    TETHER_OP(Raise);
}

void FlagComponent::Raise() {
    StopRoutine(_routine);
    _routine = {};
    const Vec3 p = transform().position();
    const Vec3 destination(p.x, _destinationY, p.z);
    // A move that finishes inside this call has already cleared _routine, so only a live handle is
    // stored.
    if (RoutineHandle h = StartRoutine(
            Co_LinearMove(*this, destination, _transitionTime, _routine, &_onFlagRaised)))
        _routine = h;
}

}  // namespace tether::game
