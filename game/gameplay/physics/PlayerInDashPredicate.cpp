// Without a dash manager in the level nothing is dashing.
#include "game/gameplay/physics/PlayerInDashPredicate.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/player/PlayerDashManager.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(PlayerInDashPredicate, AbstractPredicate)

bool PlayerInDashPredicate::Test() const {
    const PlayerDashManager* dash = PlayerDashManager::Instance();
    return dash && dash->IsInDash();
}

}  // namespace tether::game
