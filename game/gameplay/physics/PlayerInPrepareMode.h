// Holds while the player, thrown at the ball, prepares to dash.
#pragma once

#include "game/gameplay/physics/AbstractPredicate.h"

namespace tether::game {

class PlayerInPrepareMode : public AbstractPredicate {
public:
    /// True between the throw and the dash (or the preparation's end).
    bool Test() const override;
};

}  // namespace tether::game
