// Holds while the ball rests.
#pragma once

#include "game/gameplay/physics/AbstractPredicate.h"
#include "game/gameplay/player/BallFlyManager.h"

namespace tether::game {

class NonFlyModePredicate : public AbstractPredicate {
public:
    /// True while `_flyManager`'s ball is not in flight.
    bool Test() const override;

    TETHER_BINDING(NonFlyModePredicate);

    Ref<BallFlyManager> _flyManager;
};

}  // namespace tether::game
