// Names of the screen states.
#include "game/ui/UIState.h"

namespace tether::game {

const char* UIStateName(UIState state) {
    switch (state) {
        case UIState::Start:
            return "Start";
        case UIState::ActionPhase:
            return "ActionPhase";
        case UIState::Lose:
            return "Lose";
        case UIState::Finish:
            return "Finish";
    }
    // Reached only by a value outside the four states, such as a cast integer; callers still get a
    // printable string.
    return "Unknown";
}

}  // namespace tether::game
