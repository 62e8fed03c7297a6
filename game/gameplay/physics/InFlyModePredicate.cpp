// A missing ball is a level-data fault; the predicate then fails rather than guessing.
#include "game/gameplay/physics/InFlyModePredicate.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(InFlyModePredicate, AbstractPredicate)

void InFlyModePredicate::Reflect(TypeBuilder<InFlyModePredicate>& t) {
    t.Field("_flyManager", &InFlyModePredicate::_flyManager);
}

bool InFlyModePredicate::Test() const {
    const BallFlyManager* ball = _flyManager.Get();
    return ball && ball->IsFlying();
}

}  // namespace tether::game
