// One screen state's entry: which elements are visible in it, in showing order.
#pragma once

#include "engine/core/Binding.h"
#include "game/ui/UIElement.h"
#include "game/ui/UIState.h"

#include <string>
#include <vector>

namespace tether::game {

struct UIStateViewData {
    /// Label of the entry, kept equal to the state's name by the tools.
    std::string title;
    UIState uIState = UIState::Start;
    std::vector<Ref<UIElement>> activeElements;

    TETHER_BINDING(UIStateViewData);
};

}  // namespace tether::game
