// The built-in low-poly meshes every scene is made of, generated once on the CPU, centred on
// the origin: cube 1 x 1 x 1, sphere 1 across, capsule and cylinder 1 across and 2 tall,
// cone 1 across and 1 tall (apex up), plane 1 x 1 flat on y = 0 facing up (scale it to
// the ground's size in metres).
#pragma once

#include "engine/core/Binding.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <vector>

namespace tether {

enum class MeshKind { Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Cone = 5 };
TETHER_ENUM(MeshKind, {"Cube", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4},
            {"Cone", 5})

inline constexpr int kMeshKindCount = 6;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Half extents of the mesh's bounding box (object space).
    Vec3 halfExtents{0.5f};
};

/// The geometry of a built-in mesh (cached; the reference stays valid for the process).
const MeshData& BuiltinMesh(MeshKind kind);

}  // namespace tether
