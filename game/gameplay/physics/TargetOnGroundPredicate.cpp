// A missing body is a level-data fault; the predicate then fails.
#include "game/gameplay/physics/TargetOnGroundPredicate.h"

#include <cmath>

namespace tether::game {

TETHER_REGISTER_COMPONENT(TargetOnGroundPredicate, AbstractPredicate)

void TargetOnGroundPredicate::Reflect(TypeBuilder<TargetOnGroundPredicate>& t) {
    t.Field("_target", &TargetOnGroundPredicate::_target)
        .Field("_limit", &TargetOnGroundPredicate::_limit);
}

bool TargetOnGroundPredicate::Test() const {
    const Rigidbody* body = _target.Get();
    return body && std::abs(body->velocity().y) <= _limit;
}

}  // namespace tether::game
