// A sensing sphere that opens while everything it watches is still and collapses the moment
// anything moves: it grows its sphere collider to `_maxRadius` over `_growthSteps` frames and
// drops it to 0 at once. The contact filters beside it decide what the open sphere does.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/physics/AbstractPredicate.h"

#include <vector>

namespace tether::game {

class ObstacleDetector : public Component {
public:
    /// Closes the sphere at once, stopping a growth under way.
    void Shrink();
    /// The sphere has fully opened and not been shrunk since.
    bool IsGrown() const { return _grown; }
    bool IsGrowing() const { return IsRoutineRunning(_growth); }

    TETHER_BINDING(ObstacleDetector);

    /// Radius of the fully open sphere.
    float _maxRadius = 1.0f;
    /// Speed (m/s) at or below which a watched body counts as still.
    float _minVelocity = 0.0f;
    std::vector<Ref<Rigidbody>> _rbs;
    /// Conditions for any change; while one fails the sphere stays as it is.
    std::vector<Ref<AbstractPredicate>> _predicates;
    /// Frames over which the sphere opens.
    int _growthSteps = 5;

protected:
    void Awake() override;
    void Update() override;

private:
    Routine Co_GrowCollider();
    float FastestSpeed() const;

    Ref<SphereCollider> _collider;
    RoutineHandle _growth;
    bool _grown = false;
};

}  // namespace tether::game
