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

struct NavTriangles {
    std::vector<float> vertices;        // x, y, z per vertex
    std::vector<int> indices;           // three per triangle
    std::vector<unsigned char> areas;   // per triangle: walkable or blocking
    std::vector<float> bounds;          // per triangle: min x, min z, max x, max z
    Vec3 min{0.0f}, max{0.0f};

    std::size_t TriangleCount() const { return areas.size(); }
};

/// Whether a collider is level geometry for the mesh: enabled, solid, without a rigid body,
/// on a walkable or obstacle layer, and not part of an obstacle (which carves instead).
bool IsNavGeometry(const Collider& c, const NavigationSettings& settings);

/// Every triangle of the scene's navigation geometry, in a stable order.
NavTriangles GatherGeometry(const Scene& scene, const NavigationSettings& settings);

}  // namespace tether::nav_detail
