// Holds while the player is not in the dash proper (so also while preparing).
#pragma once

#include "game/gameplay/physics/AbstractPredicate.h"

namespace tether::game {

class PlayerNotInDashPredicate : public AbstractPredicate {
public:
    /// True unless the dash proper runs.
    bool Test() const override;
};

}  // namespace tether::game
