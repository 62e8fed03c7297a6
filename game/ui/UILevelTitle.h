// The level title: the kind's prefix and the 1-based number of the level within its kind.
#pragma once

#include "engine/core/Binding.h"
#include "engine/ui/Text.h"
#include "game/ui/UIElement.h"

#include <string>

namespace tether::game {

class UILevelTitle : public UIElement {
public:
    /// Sets the label ("Level 3"), then activates.
    void Show() override;

    TETHER_BINDING(UILevelTitle);

    Ref<Text> titleText;
    std::string prefix;
    std::string tutorialPrefix;
};

}  // namespace tether::game
