// A level without a dash manager is a level-data fault; the gate then stays shut rather than
// letting every contact through.
#include "game/gameplay/physics/PlayerNotInDashPredicate.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/player/PlayerDashManager.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(PlayerNotInDashPredicate, AbstractPredicate)

bool PlayerNotInDashPredicate::Test() const {
    const PlayerDashManager* dash = PlayerDashManager::Instance();
    return dash && !dash->IsInDash();
}

}  // namespace tether::game
