// What both bosses share: a rectangular arena they keep to, shrunk on every side by the boss's
// own size so that a point inside it leaves the boss room to stand, and the navigation agent
// they walk with.
#pragma once

#include "engine/core/Binding.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/creatures/AbstractSimpleEnemy.h"

namespace tether::game {

class AbstractBoss : public AbstractSimpleEnemy {
public:
    TETHER_BINDING(AbstractBoss);

    /// The inset arena's corners as taken before the first frame: bottom-left (min x, min z),
    /// top-left, top-right, bottom-right.
    std::array<Vec3, 4> ArenaCorners() const { return {BottomLeft, TopLeft, TopRight, BottomRight}; }

protected:
    AbstractBoss() = default;  // only the kinds of boss are placed

    void OnAwake() override;
    void OnStart() override;
    void LateUpdate() override;

    /// Strictly inside the inset arena, seen from above (the height is ignored).
    bool IsWithingBounds(const Vec3& position) const;

    /// The collider whose world bounds make the arena; level data.
    Ref<Collider> Arena;
    Vec3 TopRight{0.0f};
    Vec3 TopLeft{0.0f};
    Vec3 BottomLeft{0.0f};
    Vec3 BottomRight{0.0f};
    Ref<NavMeshAgent> Agent;
};

}  // namespace tether::game
