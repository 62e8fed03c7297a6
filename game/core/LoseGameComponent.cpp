// The debug loss entry point.
#include "game/core/LoseGameComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Log.h"

namespace tether::game {

TETHER_COMPONENT(LoseGameComponent, Component) {
    TETHER_OP(Apply);
}

void LoseGameComponent::Apply() {
    Log::Info("You lose");
}

}  // namespace tether::game
