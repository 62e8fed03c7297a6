// Whether a level is one of the tutorials or one of the main levels played in a cycle.
#pragma once

#include "engine/core/Binding.h"

namespace tether::game {

enum class LevelType { Tutorial = 0, Main = 1 };
TETHER_ENUM(LevelType, {"Tutorial", 0}, {"Main", 1})

}  // namespace tether::game
