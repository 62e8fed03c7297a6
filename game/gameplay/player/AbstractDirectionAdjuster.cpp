// Registers the adjuster base so level data can list any adjuster by it.
#include "game/gameplay/player/AbstractDirectionAdjuster.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(AbstractDirectionAdjuster, Component)

}  // namespace tether::game
