// The level progress strip: a row of markers showing the passed, current and coming steps
// of the run of levels; redrawn whenever the stored level number is written.
#pragma once

#include "engine/core/Binding.h"
#include "game/ui/LevelStepElement.h"
#include "game/ui/UIElement.h"

#include <vector>

namespace tether::game {

class LevelDisplay : public UIElement {
public:
    /// Marks the steps before LevelNum mod the marker count passed, that one current.
    void Redraw();

    TETHER_BINDING(LevelDisplay);

    std::vector<Ref<LevelStepElement>> _levelSteps;

protected:
    void Start() override;
};

}  // namespace tether::game
