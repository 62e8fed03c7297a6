// Without a dash manager in the level nothing is preparing.
#include "game/gameplay/physics/PlayerInPrepareMode.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/player/PlayerDashManager.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(PlayerInPrepareMode, AbstractPredicate)

bool PlayerInPrepareMode::Test() const {
    const PlayerDashManager* dash = PlayerDashManager::Instance();
    return dash && dash->IsPreparing();
}

}  // namespace tether::game
