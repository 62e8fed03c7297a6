// The lose panel's show.
#include "game/ui/UILoseScreen.h"

#include "engine/core/Reflect.h"

#include "engine/animation/Animator.h"
#include "game/gameplay/player/Player.h"

namespace tether::game {

TETHER_COMPONENT(UILoseScreen, UIElement) {
    TETHER_FIELD(_animator);
    TETHER_FIELD(_causeText);
    TETHER_FIELD(_unnamedCause);
}

void UILoseScreen::Show() {
    UIElement::Show();
    const Player* player = Player::Instance();
    const HealthComponent* health = player ? player->Health() : nullptr;
    if (Text* text = _causeText.Get())
        text->SetText(health && !health->LastCause().empty() ? health->LastCause()
                                                              : _unnamedCause);
    if (Animator* animator = _animator.Get()) animator->Play("ShowPanel", 0, 0.0f);
}

}  // namespace tether::game
