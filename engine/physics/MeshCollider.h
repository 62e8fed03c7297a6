// A triangle-mesh collider for ground and level geometry. It collides as static or kinematic
// geometry; a moving dynamic body needs box, sphere or capsule colliders instead.
#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tether {

class MeshCollider : public Collider {
public:
    /// Replaces the mesh: vertices in local space and three indices per triangle. Returns false
    /// (and keeps the previous mesh) when an index is out of range or the count is not a
    /// multiple of three; `error` then says why.
    bool SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices,
                      std::string* error = nullptr);
    const std::vector<Vec3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }
    /// Number of whole, valid triangles the collider uses.
    std::size_t TriangleCount() const;

    ColliderShape shape() const override { return ColliderShape::Mesh; }
    void Awake() override;
    TETHER_BINDING(MeshCollider);

private:
    std::vector<Vec3> _vertices;
    std::vector<int> _triangles;
};

}  // namespace tether
