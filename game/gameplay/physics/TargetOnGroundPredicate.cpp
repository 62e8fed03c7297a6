// A missing body is a level-data fault; the predicate then fails.
#include "game/gameplay/physics/TargetOnGroundPredicate.h"

#include "engine/core/Reflect.h"

#include <cmath>

namespace tether::game {

TETHER_COMPONENT(TargetOnGroundPredicate, AbstractPredicate) {
    TETHER_FIELD(_target);
    TETHER_FIELD(_limit);
}

bool TargetOnGroundPredicate::Test() const {
    const Rigidbody* body = _target.Get();
    return body && std::abs(body->velocity().y) <= _limit;
}

}  // namespace tether::game
