// Holds while a lever is off, so that a touch throws it once and a lever already on stays
// quiet.
#pragma once

#include "game/gameplay/mechanisms/LeverComponent.h"
#include "game/gameplay/physics/AbstractPredicate.h"

namespace tether::game {

class LeverOffPredicate : public AbstractPredicate {
public:
    /// True while `_lever` is off and not turning on.
    bool Test() const override;

    TETHER_BINDING(LeverOffPredicate);

    Ref<LeverComponent> _lever;
};

}  // namespace tether::game
