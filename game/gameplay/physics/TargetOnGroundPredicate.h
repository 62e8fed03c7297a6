// Holds while a body rests vertically: its vertical speed is within a limit.
#pragma once

#include "engine/physics/Rigidbody.h"
#include "game/gameplay/physics/AbstractPredicate.h"

namespace tether::game {

class TargetOnGroundPredicate : public AbstractPredicate {
public:
    /// True when |vertical velocity of `_target`| <= `_limit`; horizontal speed is ignored.
    bool Test() const override;

    TETHER_BINDING(TargetOnGroundPredicate);

    Ref<Rigidbody> _target;
    /// Largest vertical speed that still counts as resting (m/s).
    float _limit = 0.0f;
};

}  // namespace tether::game
