// Holds while the player dashes.
#pragma once

#include "game/gameplay/physics/AbstractPredicate.h"

namespace tether::game {

class PlayerInDashPredicate : public AbstractPredicate {
public:
    /// True while the dash proper runs.
    bool Test() const override;
};

}  // namespace tether::game
