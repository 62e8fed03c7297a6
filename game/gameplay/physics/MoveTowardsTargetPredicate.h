// Holds while the stick points at a target as seen from a source, within an error limit.
#pragma once

#include "game/gameplay/physics/AbstractPredicate.h"
#include "game/gameplay/player/UiControls.h"

namespace tether::game {

class MoveTowardsTargetPredicate : public AbstractPredicate {
public:
    /// True when n.x * s.x + n.z * s.y >= 1 - `_errorLimit`, with n the unit vector from
    /// `_source` to `_target` (height included) and s the unit stick direction.
    bool Test() const override;

    UiControls* Controls() const { return _controls.Get(); }
    GameObject* Target() const { return _target.Get(); }

    TETHER_BINDING(MoveTowardsTargetPredicate);

    Ref<GameObject> _source;
    Ref<GameObject> _target;
    float _errorLimit = 0.0f;

protected:
    void Start() override;

private:
    Routine Co_FindControls();

    Ref<UiControls> _controls;
};

}  // namespace tether::game
