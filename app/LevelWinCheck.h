// Whether every level can be won: something the level wires must end it as won, and that
// call must sit where play can reach it. Checked by --validate (the game reads a level only
// when it is played).
#pragma once

#include "engine/core/Project.h"
#include "engine/data/ContentSource.h"
#include "engine/data/DataError.h"

#include <string>

namespace tether::app {

/// Every file under levels/: a level nothing can win is refused at its root (no Level), at the
/// Level (nothing ends it as won) or at the win's call (nothing reachable makes it).
void CheckLevelsCanBeWon(const data::ContentSource& content, const ProjectSettings& project,
                         const std::string& startScene, data::DataErrors& errors);

}  // namespace tether::app
