// Scene queries for game code: ray casts and sphere overlaps against the colliders of the
// engine's physics world. Without a physics world every query finds nothing.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Project.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <span>

namespace tether {

class Engine;

/// Whether a query sees trigger colliders; UseGlobal follows ProjectSettings.queriesHitTriggers.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider on `mask` along the ray within `maxDistance`. The direction need
    /// not be unit length; a zero direction or a negative length finds nothing.
    static bool Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// As above, for callers that only need to know whether something is there.
    static bool Raycast(Engine& engine, const Vec3& origin, const Vec3& direction,
                        float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Colliders on `mask` touching the sphere, written into `results` in a stable order.
    /// Returns how many were written: at most results.size(); the rest are not reported.
    static int OverlapSphere(Engine& engine, const Vec3& centre, float radius,
                             std::span<Ref<Collider>> results,
                             LayerMask mask = LayerMask::Everything(),
                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// The solid colliders on `mask` of dynamic bodies (ones the simulation moves, not
    /// kinematic) touching the sphere, written into `results` in OverlapSphere's order. The
    /// static and kinematic colliders around take no places in `results`, so in a crowd the
    /// few bodies that can be pushed are all found.
    static int OverlapSphereDynamic(Engine& engine, const Vec3& centre, float radius,
                                    std::span<Ref<Collider>> results,
                                    LayerMask mask = LayerMask::Everything());
    /// Whether a dynamic body (one the simulation moves, not kinematic) may touch the sphere:
    /// its bounding box meets the sphere's. A cheap test that lets work which matters only
    /// beside such a body be skipped everywhere else.
    static bool DynamicBodyNear(Engine& engine, const Vec3& centre, float radius);
};

}  // namespace tether
