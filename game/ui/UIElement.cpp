// Base screen element: showing and hiding is activating its object.
#include "game/ui/UIElement.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"

namespace tether::game {

TETHER_COMPONENT(UIElement, Component) {
    TETHER_OP(Show);
    TETHER_OP(Hide);
}

void UIElement::Show() {
    gameObject().SetActive(true);
}

void UIElement::Hide() {
    gameObject().SetActive(false);
}

}  // namespace tether::game
