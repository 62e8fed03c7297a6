// The haptic entry point for level data.
#include "game/core/PlayHapticComponent.h"

#include "game/core/GameManager.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(PlayHapticComponent, Component)

void PlayHapticComponent::Reflect(TypeBuilder<PlayHapticComponent>& t) {
    t.Field("_type", &PlayHapticComponent::_type)
        .Op("PlayHaptic", &PlayHapticComponent::PlayHaptic);
}

void PlayHapticComponent::PlayHaptic() {
    if (GameManager* gm = GameManager::Instance()) gm->PlayHaptic(_type);
}

}  // namespace tether::game
