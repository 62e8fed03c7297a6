// The built-in meshes are well formed: closed index ranges, unit normals facing outwards,
// vertices inside the stated bounds.
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace tether {
namespace {

TEST(BuiltinMesh, EveryKindIsWellFormed) {
    for (int k = 0; k < kMeshKindCount; ++k) {
        auto kind = static_cast<MeshKind>(k);
        SCOPED_TRACE(k);
        const MeshData& m = BuiltinMesh(kind);
        ASSERT_FALSE(m.vertices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const auto& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            for (int a = 0; a < 3; ++a)
                EXPECT_LE(std::abs(v.position[a]), m.halfExtents[a] + 1e-4f);
            // Every shape is convex around its centre, so normals never point inwards.
            if (kind != MeshKind::Plane) {
                EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
            }
        }
    }
}

TEST(BuiltinMesh, SizesMatchTheirDescription) {
    struct Case {
        MeshKind kind;
        Vec3 half;
    } cases[] = {{MeshKind::Cube, {0.5f, 0.5f, 0.5f}}, {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
                 {MeshKind::Capsule, {0.5f, 1, 0.5f}}, {MeshKind::Cylinder, {0.5f, 1, 0.5f}},
                 {MeshKind::Cone, {0.5f, 0.5f, 0.5f}}, {MeshKind::Plane, {0.5f, 0, 0.5f}}};
    for (const auto& c : cases) {
        const MeshData& m = BuiltinMesh(c.kind);
        Vec3 reach(0.0f);
        for (const auto& v : m.vertices) reach = glm::max(reach, glm::abs(v.position));
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(reach[a], c.half[a], 1e-3f) << static_cast<int>(c.kind);
    }
}

}  // namespace
}  // namespace tether
