// A missing ball is a level-data fault; the predicate then fails rather than guessing.
#include "game/gameplay/physics/InFlyModePredicate.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(InFlyModePredicate, AbstractPredicate) {
    TETHER_FIELD(_flyManager);
}

bool InFlyModePredicate::Test() const {
    const BallFlyManager* ball = _flyManager.Get();
    return ball && ball->IsFlying();
}

}  // namespace tether::game
