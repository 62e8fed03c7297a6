// The haptic entry point for level data.
#include "game/core/PlayHapticComponent.h"

#include "engine/core/Reflect.h"

#include "game/core/GameManager.h"

namespace tether::game {

TETHER_COMPONENT(PlayHapticComponent, Component) {
    TETHER_FIELD(_type);
    TETHER_OP(PlayHaptic);
}

void PlayHapticComponent::PlayHaptic() {
    if (GameManager* gm = GameManager::Instance()) gm->PlayHaptic(_type);
}

}  // namespace tether::game
