// The haptics switch: the stored flag, its picture and its buzz.
#include "game/ui/UIButtonHaptic.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"

namespace tether::game {

TETHER_COMPONENT(UIButtonHaptic, Component) {
    TETHER_FIELD(_hapticOnImage);
    TETHER_OP(OnClickBtn);
}

void UIButtonHaptic::Start() {
    Refresh();
}

void UIButtonHaptic::OnClickBtn() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->SetHapticEnabled(!gm->HapticEnabled());
    // Refresh reads the flag back from the manager, so it has to follow the flip or the picture
    // would show the previous state.
    Refresh();
}

void UIButtonHaptic::Refresh() {
    GameManager* gm = GameManager::Instance();
    // With no manager the picture keeps its current state and nothing buzzes.
    if (!gm) return;
    bool enabled = gm->HapticEnabled();
    if (GameObject* image = _hapticOnImage.Get()) image->SetActive(enabled);
    if (enabled) gm->PlayHaptic(HapticKind::LightImpact);
}

}  // namespace tether::game
