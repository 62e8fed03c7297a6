// The loading screen of the entry scene: a plain element.
#pragma once

#include "engine/core/Binding.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UILoadingScreen : public UIElement {
public:
};

}  // namespace tether::game
