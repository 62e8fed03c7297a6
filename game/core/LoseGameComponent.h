// A debug entry point for level data: reports a loss in the log and nothing else.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace tether::game {

class LoseGameComponent : public Component {
public:
    /// Writes "You lose" to the debug log.
    void Apply();

    static void Reflect(TypeBuilder<LoseGameComponent>& t);
};

}  // namespace tether::game
