// The screen states the game switches between.
#pragma once

#include "engine/core/Binding.h"

namespace tether::game {

enum class UIState { Start = 0, ActionPhase = 1, Lose = 2, Finish = 3 };
TETHER_ENUM(UIState, {"Start", 0}, {"ActionPhase", 1}, {"Lose", 2}, {"Finish", 3})

/// "Start", "ActionPhase", "Lose" or "Finish".
const char* UIStateName(UIState state);

}  // namespace tether::game
