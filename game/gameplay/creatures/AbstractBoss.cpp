// The arena is taken once, before the first frame: a boss or arena that moves later keeps the
// corners it started with.
#include "game/gameplay/creatures/AbstractBoss.h"

#include "engine/core/Reflect.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"

namespace tether::game {

TETHER_COMPONENT(AbstractBoss, AbstractSimpleEnemy) {
    TETHER_FIELD(Arena);
}

void AbstractBoss::OnAwake() {
    Agent = GetComponent<NavMeshAgent>();
}

void AbstractBoss::OnStart() {
    const Collider* arena = Arena.Get();
    if (!arena) return;  // level data must name the arena
    const Bounds a = arena->bounds();
    const Vec3 min = a.center - a.extents, max = a.center + a.extents;
    // Inset by the boss's whole size (twice its half-extents) on each axis.
    Vec3 e{0.0f};
    if (const Collider* own = GetCollider()) e = own->bounds().extents;
    TopRight = {max.x - 2.0f * e.x, max.y, max.z - 2.0f * e.z};
    TopLeft = {min.x + 2.0f * e.x, max.y, max.z - 2.0f * e.z};
    BottomLeft = {min.x + 2.0f * e.x, min.y, min.z + 2.0f * e.z};
    BottomRight = {max.x - 2.0f * e.x, min.y, min.z + 2.0f * e.z};
}

bool AbstractBoss::IsWithingBounds(const Vec3& p) const {
    return p.x > BottomLeft.x && p.x < TopRight.x && p.z > BottomLeft.z && p.z < TopRight.z;
}

void AbstractBoss::LateUpdate() {
    // Debug drawing only: short yellow posts at the inset corners.
    DebugDraw& draw = engine().debugDraw();
    if (!draw.enabled() || !Arena.Get()) return;
    const Color yellow{1.0f, 0.92f, 0.016f, 1.0f};
    for (const Vec3& c : ArenaCorners()) draw.DrawLine(c, c + Vec3{0.0f, 3.0f, 0.0f}, yellow);
}

}  // namespace tether::game
