// A debug entry point for level data: reports a loss in the log and nothing else.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether::game {

class LoseGameComponent : public Component {
public:
    /// Writes "You lose" to the debug log.
    void Apply();

    TETHER_BINDING(LoseGameComponent);
};

}  // namespace tether::game
