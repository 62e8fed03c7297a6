// A missing ball is a level-data fault; the predicate then fails rather than guessing.
#include "game/gameplay/physics/NonFlyModePredicate.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(NonFlyModePredicate, AbstractPredicate)

void NonFlyModePredicate::Reflect(TypeBuilder<NonFlyModePredicate>& t) {
    t.Field("_flyManager", &NonFlyModePredicate::_flyManager);
}

bool NonFlyModePredicate::Test() const {
    const BallFlyManager* ball = _flyManager.Get();
    return ball && !ball->IsFlying();
}

}  // namespace tether::game
