// The level geometry the mesh is built from: the triangles of the static colliders on the
// walkable and obstacle layers, in world space, each marked walkable or blocking.
#pragma once

#include "engine/core/Project.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <vector>

namespace tether {
class Collider;
class Scene;
}  // namespace tether

namespace tether::nav_detail {

/// The outline of a blocking collider seen from above, and the heights of floor it blocks.
struct Footprint {
    std::vector<float> vertices;  // x, y, z per corner (y unused), convex, counter-clockwise
    float floorMin = 0.0f, floorMax = 0.0f;
    float bounds[4] = {0, 0, 0, 0};  // min x, min z, max x, max z
};

struct NavTriangles {
    std::vector<float> vertices;       // x, y, z per vertex
    std::vector<int> indices;          // three per triangle
    std::vector<unsigned char> areas;  // per triangle: walkable or blocking
    std::vector<float> bounds;         // per triangle: min x, min z, max x, max z
    Vec3 min{0.0f}, max{0.0f};
    /// Colliders on obstacle layers: they block the floor under their outline.
    std::vector<Footprint> footprints;

    std::size_t TriangleCount() const { return areas.size(); }
};

/// Whether a collider is level geometry for the mesh: enabled, solid, without a rigid body,
/// on a walkable or obstacle layer, and not part of an obstacle (which carves instead).
bool IsNavGeometry(const Collider& c, const NavigationSettings& settings);

/// Every triangle of the scene's walkable geometry and every obstacle's footprint, in a
/// stable order.
NavTriangles GatherGeometry(const Scene& scene, const NavigationSettings& settings);

}  // namespace tether::nav_detail
