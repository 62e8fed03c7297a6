// Development aids switched on for a run from outside the game (the command line's --debug):
// an engine service that play-only code consults; absent or off in shipped play.
#pragma once

namespace tether::game {

struct DebugAids {
    /// The debug corner's win and lose buttons may show in the action phase.
    bool winLoseCorner = false;
};

}  // namespace tether::game
