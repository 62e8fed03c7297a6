// The loading screen of the entry scene: a plain element.
#pragma once

#include "engine/core/Reflect.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UILoadingScreen : public UIElement {
public:
    static void Reflect(TypeBuilder<UILoadingScreen>&) {}
};

}  // namespace tether::game
