// Which lesson a tutorial level teaches.
#pragma once

#include "engine/core/Binding.h"

namespace tether::game {

enum class Tutorials { Core = 0, Gate = 1, Destructibles = 2 };
TETHER_ENUM(Tutorials, {"Core", 0}, {"Gate", 1}, {"Destructibles", 2})

}  // namespace tether::game
