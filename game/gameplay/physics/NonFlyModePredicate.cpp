// A missing ball is a level-data fault; the predicate then fails rather than guessing.
#include "game/gameplay/physics/NonFlyModePredicate.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(NonFlyModePredicate, AbstractPredicate) {
    TETHER_FIELD(_flyManager);
}

bool NonFlyModePredicate::Test() const {
    const BallFlyManager* ball = _flyManager.Get();
    return ball && !ball->IsFlying();
}

}  // namespace tether::game
