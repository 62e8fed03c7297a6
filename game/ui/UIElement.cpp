// Base screen element: showing and hiding is activating its object.
#include "game/ui/UIElement.h"

#include "engine/core/GameObject.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(UIElement, Component)

void UIElement::Reflect(TypeBuilder<UIElement>& t) {
    t.Op("Show", &UIElement::Show).Op("Hide", &UIElement::Hide);
}

void UIElement::Show() {
    gameObject().SetActive(true);
}

void UIElement::Hide() {
    gameObject().SetActive(false);
}

}  // namespace tether::game
