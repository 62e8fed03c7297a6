// Reading level data ahead of its use: a file and every template it names, one file a frame,
// so that what is built later (a level, a shot, a marker) parses nothing when it is made and
// no frame that reads ahead is held long.
#pragma once

#include "engine/core/Routine.h"

#include <string>

namespace tether {
class Engine;
}

namespace tether::game {

/// A routine that reads `path` through the engine's scene loader on the next frame, then each
/// template it names, and what those name, one file a frame, each file once.
Routine ReadAheadFrom(Engine& engine, std::string path);

}  // namespace tether::game
