// The debug loss entry point.
#include "game/core/LoseGameComponent.h"

#include "engine/core/Log.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(LoseGameComponent, Component)

void LoseGameComponent::Reflect(TypeBuilder<LoseGameComponent>& t) {
    t.Op("Apply", &LoseGameComponent::Apply);
}

void LoseGameComponent::Apply() {
    Log::Info("You lose");
}

}  // namespace tether::game
