// What the game needs from its content before it can start and play: the scene the start
// scene loads, a game manager in it with levels to play. Checked by --validate and at start.
#pragma once

namespace tether::app {

/// Adds the game's whole-content rules to the validator (once; later calls do nothing), and
/// the rule only --validate runs: that every level can be won.
void RegisterStartChecks();

}  // namespace tether::app
