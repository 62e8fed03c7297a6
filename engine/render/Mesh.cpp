// Generation of the built-in meshes (smooth normals on round shapes, flat on faces).
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tether {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each quad gets four vertices of its own, so adjoining faces share no normals and edges stay
// sharp. The base index is read before the vertices are added, so the two triangles refer to this
// quad.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    // Faces wound counter-clockwise seen from outside (left-handed world, y up).
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {h, h, h}, {h, -h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, h, h}, {h, h, -h}, {h, -h, -h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {-h, h, -h}, {h, h, -h}, {h, h, h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {0, -1, 0});
    return m;
}

MeshData Plane() {
    MeshData m;
    AddQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    // The default half extents fit the cube; the plane has no height, so its box is flat.
    m.halfExtents = {0.5f, 0, 0.5f};
    return m;
}

// A sphere split at the equator and pulled apart by `stretch` (0 gives a sphere, 0.5 a
// capsule of height 2 with radius 0.5).
MeshData Capsule(float radius, float stretch, int segments, int rings) {
    MeshData m;
    // The ring count must be even for a ring to fall exactly on the equator, where the halves are
    // split.
    const int half = rings / 2;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        float phi = v * kPi;  // 0 at the top
        float y = std::cos(phi) * radius;
        float ringRadius = std::sin(phi) * radius;
        float offset = r <= half ? stretch : -stretch;
        // The last column repeats the first one's position, so 16 segments take 17 vertices and
        // the indices need no wrap at the seam.
        for (int s = 0; s <= segments; ++s) {
            float theta = static_cast<float>(s) / segments * 2.0f * kPi;
            Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            m.vertices.push_back(
                {{ringRadius * std::cos(theta), y + offset, ringRadius * std::sin(theta)}, n});
        }
        if (stretch > 0.0f && r == half) {
            // Duplicate the equator ring for the straight middle section.
            for (int s = 0; s <= segments; ++s) {
                // The vertex is taken by value because push_back may move the storage. Each push
                // grows the size by one, so the same distance back from the end steps along the
                // ring.
                MeshVertex vtx = m.vertices[m.vertices.size() - (segments + 1)];
                // The upper equator ring sits at +stretch, so this drop puts the copy at -stretch:
                // from 0.5 to -0.5 for the built-in capsule.
                vtx.position.y -= 2.0f * stretch;
                m.vertices.push_back(vtx);
            }
        }
    }
    // Counted from the vertices because a stretched shape has an extra ring: with 12 rings asked
    // for, the sphere has 13 rows and the capsule 14.
    int ringCount = static_cast<int>(m.vertices.size()) / (segments + 1);
    for (int r = 0; r < ringCount - 1; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
            m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    m.halfExtents = {radius, radius + stretch, radius};
    return m;
}

// A cylinder (topRadius = bottomRadius) or a cone (topRadius = 0) with capped ends.
MeshData Lathe(float bottomRadius, float topRadius, float height, int segments) {
    MeshData m;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Tilts the side normals to stand square to the wall. The built-in cone gives 0.5 / 1 = 0.5,
    // so a normal starts as (1, 0.5, 0) before scaling to unit length; a cylinder gives 0. The
    // height must not be zero.
    const float slope = (bottomRadius - topRadius) / height;
    for (int s = 0; s <= segments; ++s) {
        float theta = static_cast<float>(s) / segments * 2.0f * kPi;
        float c = std::cos(theta), sn = std::sin(theta);
        Vec3 n = glm::normalize(Vec3(c, slope, sn));
        m.vertices.push_back({{bottomRadius * c, y0, bottomRadius * sn}, n});
        // At a cone's apex these vertices share one point but keep their own normals, so shading
        // still varies around the tip.
        m.vertices.push_back({{topRadius * c, y1, topRadius * sn}, n});
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices alternate bottom and top, so each column takes two: column 1 starts at 2 and
        // joins 2, 4, 3 and 3, 4, 5.
        std::uint32_t a = 2 * s;
        m.indices.insert(m.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    // Caps add their own centre and rim vertices, because the rim needs a flat normal here and a
    // sideways one on the wall. A radius of zero adds nothing, which leaves the cone without a top
    // cap.
    auto cap = [&](float y, float radius, float ny) {
        if (radius <= 0.0f) return;
        auto centre = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
        for (int s = 0; s <= segments; ++s) {
            float theta = static_cast<float>(s) / segments * 2.0f * kPi;
            m.vertices.push_back(
                {{radius * std::cos(theta), y, radius * std::sin(theta)}, {0, ny, 0}});
        }
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = centre + 1 + s;
            if (ny > 0)
                m.indices.insert(m.indices.end(), {centre, a + 1, a});
            else
                m.indices.insert(m.indices.end(), {centre, a, a + 1});
        }
    };
    cap(y1, topRadius, 1.0f);
    cap(y0, bottomRadius, -1.0f);
    m.halfExtents = {std::max(bottomRadius, topRadius), height * 0.5f,
                     std::max(bottomRadius, topRadius)};
    return m;
}

MeshData Make(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cube:
            return Cube();
        case MeshKind::Sphere:
            return Capsule(0.5f, 0.0f, 16, 12);
        case MeshKind::Capsule:
            return Capsule(0.5f, 0.5f, 16, 12);
        case MeshKind::Cylinder:
            return Lathe(0.5f, 0.5f, 2.0f, 16);
        case MeshKind::Plane:
            return Plane();
        case MeshKind::Cone:
            return Lathe(0.5f, 0.0f, 1.0f, 16);
    }
    return Cube();
}

}  // namespace

const MeshData& BuiltinMesh(MeshKind kind) {
    // All kinds are built together on the first call, and later calls only index the array. Kinds
    // must stay numbered from 0 without gaps, and a new one needs both a higher kMeshKindCount and
    // a case in Make, or it falls back to the cube.
    static const std::array<MeshData, kMeshKindCount> meshes = [] {
        std::array<MeshData, kMeshKindCount> all;
        for (int i = 0; i < kMeshKindCount; ++i) all[i] = Make(static_cast<MeshKind>(i));
        return all;
    }();
    int i = static_cast<int>(kind);
    // A value outside the enum's range yields the cube instead of reading past the array.
    return meshes[(i >= 0 && i < kMeshKindCount) ? i : 0];
}

}  // namespace tether
