// Holds while the ball flies.
#pragma once

#include "game/gameplay/physics/AbstractPredicate.h"
#include "game/gameplay/player/BallFlyManager.h"

namespace tether::game {

class InFlyModePredicate : public AbstractPredicate {
public:
    /// True while `_flyManager`'s ball is in flight.
    bool Test() const override;

    TETHER_BINDING(InFlyModePredicate);

    Ref<BallFlyManager> _flyManager;
};

}  // namespace tether::game
