// The lose panel's show.
#include "game/ui/UILoseScreen.h"

#include "engine/core/Reflect.h"

#include "engine/animation/Animator.h"

namespace tether::game {

TETHER_COMPONENT(UILoseScreen, UIElement) {
    TETHER_FIELD(_animator);
}

void UILoseScreen::Show() {
    UIElement::Show();
    // Played after the base Show, so the element is already shown; without an animator the screen
    // simply appears.
    if (Animator* animator = _animator.Get()) animator->Play("ShowPanel", 0, 0.0f);
}

}  // namespace tether::game
