// A label that names the level in the scene the way the title does ("Level 4", "Tutorial 2"):
// the floor sign at a level's start and the win screen's heading. Refreshed whenever it is
// enabled, so a screen shown later names the level being played, not the one stored next.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace tether::game {

class UILevelName : public Component {
public:
    /// Writes the name into the label now.
    void Refresh();

    TETHER_BINDING(UILevelName);

    /// The label; the text on this object when not set.
    Ref<Text> _label;
    std::string _prefix = "Level";
    std::string _tutorialPrefix = "Tutorial";

protected:
    void Start() override;
    void OnEnable() override;
};

}  // namespace tether::game
