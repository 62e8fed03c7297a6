// The debug corner with the test win and lose buttons: a screen element that the action
// phase shows, and that stays hidden unless the run switched the development aids on.
#pragma once

#include "engine/core/Binding.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UIDebugCorner : public UIElement {
public:
    /// Activates the corner when the development aids are on; hides it otherwise.
    void Show() override;
};

}  // namespace tether::game
