// The lose panel's show.
#include "game/ui/UILoseScreen.h"

#include "engine/animation/Animator.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(UILoseScreen, UIElement)

void UILoseScreen::Reflect(TypeBuilder<UILoseScreen>& t) {
    t.Field("_animator", &UILoseScreen::_animator);
}

void UILoseScreen::Show() {
    UIElement::Show();
    if (Animator* animator = _animator.Get()) animator->Play("ShowPanel", 0, 0.0f);
}

}  // namespace tether::game
