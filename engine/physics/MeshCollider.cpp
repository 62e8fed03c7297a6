// Mesh collider: triangles for static level geometry, checked before they reach the world.
#include "engine/physics/MeshCollider.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tether {

// Holds a mesh as vertices and index triples, and puts lists from code and from level data through
// the same check. SetTriangles refuses a bad mesh and keeps the old one, while Awake logs an error
// and empties the index list.
TETHER_COMPONENT(MeshCollider, Collider) {
    TETHER_FIELD_AS("vertices", _vertices);
    TETHER_FIELD_AS("triangles", _triangles);
}

namespace {
bool CheckTriangles(std::size_t vertexCount, const std::vector<int>& indices, std::string& why) {
    // Seven indices leave a remainder of 1 and fail; an empty list passes.
    if (indices.size() % 3 != 0) {
        why = "the triangle list has " + std::to_string(indices.size()) +
              " indices, not a multiple of three";
        return false;
    }
    // With 4 vertices, indices 0 to 3 pass and 4 fails; the first bad index ends the check.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertexCount) {
            why = "index " + std::to_string(indices[i]) + " at position " + std::to_string(i) +
                  " is outside the " + std::to_string(vertexCount) + " vertices";
            return false;
        }
    return true;
}
}  // namespace

bool MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices,
                                std::string* error) {
    std::string why;
    // Checked before anything is moved, so a refused mesh leaves the members untouched.
    if (!CheckTriangles(vertices.size(), indices, why)) {
        if (error) *error = why;
        return false;
    }
    _vertices = std::move(vertices);
    _triangles = std::move(indices);
    ShapeChanged();
    return true;
}

std::size_t MeshCollider::TriangleCount() const {
    // Level data sets the lists directly; until Awake has checked them, count nothing.
    std::string why;
    // The whole list is checked again on every call, so the cost grows with its length. Twelve
    // valid indices give 4.
    return CheckTriangles(_vertices.size(), _triangles, why) ? _triangles.size() / 3 : 0;
}

void MeshCollider::Awake() {
    std::string why;
    if (!CheckTriangles(_vertices.size(), _triangles, why)) {
        Log::Error("MeshCollider on ", gameObject().Path(), ": ", why, "; the mesh is left empty");
        // The vertices stay, but with no indices TriangleCount gives 0.
        _triangles.clear();
    }
}

}  // namespace tether
