// World-space geometry of box, sphere, capsule and mesh colliders.
#include "engine/physics/detail/ColliderGeometry.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tether::physics_detail {

namespace {
// Computes world-space bounds and closest points for box, sphere, capsule and mesh colliders.
// FrameOf supplies the origin, rotation and scale, the Scaled helpers turn a collider's dimensions
// into world sizes, and WorldBounds and ClosestPoint choose the calculation by shape. Nothing is
// cached here, so a result reflects the transform at the time of the call. The downcasts are
// unchecked, so shape() must agree with the collider's real class.
float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// Clamping keeps the index inside the vector: 0, 1 and 2 select x, y and z, and a direction of 5
// is treated as z.
Vec3 CapsuleAxis(int direction) {
    Vec3 axis(0.0f);
    axis[std::clamp(direction, 0, 2)] = 1.0f;
    return axis;
}

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A capsule no longer than its diameter gives a zero-length segment; returning here avoids
    // dividing by zero.
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

Vec3 TowardSurface(const Vec3& p, const Vec3& centre, float radius) {
    const Vec3 d = p - centre;
    const float len = glm::length(d);
    // A point inside or on the sphere is its own closest point. This also keeps a zero length out
    // of the division below.
    if (len <= radius) return p;
    return centre + d * (radius / len);
}
}  // namespace

ColliderFrame FrameOf(const Collider& c) {
    const Transform& t = c.transform();
    // The collider's centre offset is already included in the origin, so callers must not add it
    // again.
    return {t.TransformPoint(c.center()), t.rotation(), t.lossyScale()};
}

Vec3 ScaledBoxHalfExtents(const Collider& box, const Vec3& scale) {
    // The absolute value keeps the extents positive under a mirrored scale: size 2 with scale -3
    // gives 3. ClosestPoint relies on this, as it clamps between -h and h.
    return glm::abs(static_cast<const BoxCollider&>(box).size() * scale) * 0.5f;
}

float ScaledSphereRadius(const Collider& sphere, const Vec3& scale) {
    const float m = std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
    return std::max(0.0f, static_cast<const SphereCollider&>(sphere).radius() * m);
}

void ScaledCapsule(const Collider& capsule, const Vec3& scale, float& radius, float& halfLength) {
    const auto& cap = static_cast<const CapsuleCollider&>(capsule);
    const int axis = std::clamp(cap.direction(), 0, 2);
    // The two axes across the capsule are found by wrapping around: for direction 1 they are z and
    // x. The larger one scales the radius, so the cross-section stays round.
    const float across = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    radius = std::max(0.0f, cap.radius() * across);
    const float height = std::abs(cap.height() * scale[axis]);
    // The height includes both end caps. With direction 1, radius 0.5, height 2 and scale (1, 2,
    // 3), the radius becomes 1.5 and the height 4, leaving a half length of 0.5. A capsule shorter
    // than its diameter becomes a sphere.
    halfLength = std::max(0.0f, height * 0.5f - radius);
}

Bounds WorldBounds(const Collider& c) {
    const ColliderFrame f = FrameOf(c);
    switch (c.shape()) {
        case ColliderShape::Box: {
            const Vec3 h = ScaledBoxHalfExtents(c, f.scale);
            const glm::mat3 r = glm::mat3_cast(f.rotation);
            Vec3 e(0.0f);
            // glm matrices are indexed by column first, so r[j][i] is the world i component of box
            // axis j. Half extents (2, 1, 1) turned 90 degrees about z become (1, 2, 1).
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) e[i] += std::abs(r[j][i]) * h[j];
            return {f.origin, e};
        }
        case ColliderShape::Sphere: {
            const float r = ScaledSphereRadius(c, f.scale);
            return {f.origin, Vec3(r)};
        }
        case ColliderShape::Capsule: {
            float r = 0, hl = 0;
            ScaledCapsule(c, f.scale, r, hl);
            const Vec3 axis =
                f.rotation * CapsuleAxis(static_cast<const CapsuleCollider&>(c).direction());
            // The segment's reach along each world axis plus the radius of the caps gives a tight
            // box.
            return {f.origin, glm::abs(axis) * hl + Vec3(r)};
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            // With no vertices the loop would leave lo and hi at their inverted starting values.
            if (mesh.vertices().empty()) return {f.origin, Vec3(0.0f)};
            Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (const Vec3& v : mesh.vertices()) {
                // Vertices are transformed one by one, which gives tighter bounds than rotating a
                // local box would.
                const Vec3 w = c.transform().TransformPoint(c.center() + v);
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            return Bounds::FromMinMax(lo, hi);
        }
    }
    return {f.origin, Vec3(0.0f)};
}

Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // Voronoi regions of the triangle, after Ericson's Real-Time Collision Detection.
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The projection falls on edge ab, and d1 - d3 equals its squared length. For a = (0, 0, 0), b
    // = (4, 0, 0), c = (0, 4, 0) and p = (1, -2, 0), d1 is 4 and d3 is -12, so the fraction is
    // 0.25 and the result (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    // The same test for edge bc, whose projections come from differences of the earlier dot
    // products.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float sum = va + vb + vc;
    if (sum == 0.0f) return a;  // degenerate triangle
    const float denom = 1.0f / sum;
    // The projection lies inside the face, and vb and vc divided by the sum are its barycentric
    // weights for b and c.
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vec3 ClosestPoint(const Collider& c, const Vec3& point) {
    const ColliderFrame f = FrameOf(c);
    switch (c.shape()) {
        case ColliderShape::Box: {
            const Vec3 h = ScaledBoxHalfExtents(c, f.scale);
            // In the box's own axes the closest point is a per-axis clamp: with half extents of 1,
            // (3, 0.5, 0) becomes (1, 0.5, 0). A point inside is left unchanged.
            const Vec3 local = glm::inverse(f.rotation) * (point - f.origin);
            return f.origin + f.rotation * glm::clamp(local, -h, h);
        }
        case ColliderShape::Sphere:
            return TowardSurface(point, f.origin, ScaledSphereRadius(c, f.scale));
        case ColliderShape::Capsule: {
            float r = 0, hl = 0;
            ScaledCapsule(c, f.scale, r, hl);
            const Vec3 axis =
                f.rotation * CapsuleAxis(static_cast<const CapsuleCollider&>(c).direction());
            // Once the nearest point on the core segment is known, the capsule can be treated as a
            // sphere around it.
            const Vec3 q = ClosestOnSegment(point, f.origin - axis * hl, f.origin + axis * hl);
            return TowardSurface(point, q, r);
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            const auto& v = mesh.vertices();
            const auto& idx = mesh.triangles();
            const Transform& t = c.transform();
            // Returned as is when the mesh has no triangles.
            Vec3 best = f.origin;
            float bestD = std::numeric_limits<float>::max();
            for (std::size_t i = 0; i < mesh.TriangleCount(); ++i) {
                const Vec3 a = t.TransformPoint(c.center() + v[idx[i * 3]]);
                const Vec3 b = t.TransformPoint(c.center() + v[idx[i * 3 + 1]]);
                const Vec3 cc = t.TransformPoint(c.center() + v[idx[i * 3 + 2]]);
                const Vec3 q = ClosestPointOnTriangle(point, a, b, cc);
                // Squared distances suffice for comparison and avoid a square root per triangle.
                // On a tie the earlier triangle wins.
                const float d = glm::dot(q - point, q - point);
                if (d < bestD) {
                    bestD = d;
                    best = q;
                }
            }
            return best;
        }
    }
    return f.origin;
}

}  // namespace tether::physics_detail
