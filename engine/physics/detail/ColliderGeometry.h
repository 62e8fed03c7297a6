// Exact geometry of colliders in world space, from their transforms: bounds, closest points
// and the scaled sizes the simulation builds its shapes from.
#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"

namespace tether::physics_detail {

/// A collider's frame in world space: origin at its centre, rotation and scale of its object.
struct ColliderFrame {
    Vec3 origin{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
};

ColliderFrame FrameOf(const Collider& c);
/// Half sizes of a box after scale.
Vec3 ScaledBoxHalfExtents(const Collider& box, const Vec3& scale);
float ScaledSphereRadius(const Collider& sphere, const Vec3& scale);
/// Radius and half the distance between the end centres of a capsule after scale.
void ScaledCapsule(const Collider& capsule, const Vec3& scale, float& radius, float& halfLength);

Bounds WorldBounds(const Collider& c);
Vec3 ClosestPoint(const Collider& c, const Vec3& point);
/// Closest point to p on triangle abc.
Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace tether::physics_detail
