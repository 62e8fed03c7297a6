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

    /// The name of the level in the scene: the kind's prefix, a space and its 1-based number
    /// within its kind. Every label that names a level uses it, so they all agree.
    static std::string LevelName(const std::string& prefix, const std::string& tutorialPrefix);

    TETHER_BINDING(UILevelTitle);

    Ref<Text> titleText;
    std::string prefix;
    std::string tutorialPrefix;
};

}  // namespace tether::game
