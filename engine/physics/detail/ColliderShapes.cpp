// Simulation shapes built from collider sizes and the object's scale.
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/ColliderGeometry.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>

namespace tether {

using namespace physics_detail;

// Rebuilds the record's shape from the collider's sizes and its object's current scale. Each case
// leaves r.shape set, even for a degenerate collider, whose flag is what keeps it out of queries.
void PhysicsWorld::Impl::BuildShape(ColliderRecord& r) {
    if (r.shape) retiredShapes.push_back(std::move(r.shape));
    // The triangles are retired with their shape, because a triangle mesh shape reads them through
    // a plain pointer.
    if (r.mesh) retiredMeshes.push_back(std::move(r.mesh));
    const Collider& c = *r.collider;
    const Vec3 scale = c.transform().lossyScale();
    r.scale = scale;
    r.shapeDirty = false;
    r.degenerate = false;
    switch (c.shape()) {
        case ColliderShape::Box: {
            // A box flattened to 0 on one axis becomes 0.001 thick and, unlike a sphere of radius
            // 0, is not marked degenerate.
            const Vec3 h = glm::max(ScaledBoxHalfExtents(c, scale), Vec3(kMinShapeExtent));
            // With a half size of 0.1 the margin stays 0.04, as half of it is 0.05; with 0.05 it
            // drops to 0.025.
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            // The default margin would eat into thin boxes (floors, walls of 0.2).
            box->setMargin(std::min(btScalar(0.04), btScalar(std::min({h.x, h.y, h.z}) * 0.5f)));
            r.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            const float radius = ScaledSphereRadius(c, scale);
            // The flag must be taken before the radius is padded, since afterwards it is never 0.
            r.degenerate = radius <= 0.0f;
            r.shape = std::make_unique<btSphereShape>(std::max(radius, kMinShapeExtent));
            break;
        }
        case ColliderShape::Capsule: {
            float radius = 0, half = 0;
            ScaledCapsule(c, scale, radius, half);
            r.degenerate = radius <= 0.0f;
            radius = std::max(radius, kMinShapeExtent);
            // A direction other than 0 or 2 gives a capsule along Y. The height passed is the
            // distance between the end centres, without the caps: half 0.5 and radius 0.25 pass
            // 1.0 for a capsule 1.5 long.
            switch (static_cast<const CapsuleCollider&>(c).direction()) {
                case 0:
                    r.shape = std::make_unique<btCapsuleShapeX>(radius, half * 2);
                    break;
                case 2:
                    r.shape = std::make_unique<btCapsuleShapeZ>(radius, half * 2);
                    break;
                default:
                    r.shape = std::make_unique<btCapsuleShape>(radius, half * 2);
                    break;
            }
            break;
        }
        case ColliderShape::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            const std::size_t n = m.TriangleCount();
            // r.mesh stays null here, and the empty shape only fills the place of a real one.
            if (n == 0) {
                r.degenerate = true;
                r.shape = std::make_unique<btEmptyShape>();
                break;
            }
            r.mesh = std::make_unique<btTriangleMesh>();
            const auto& v = m.vertices();
            const auto& idx = m.triangles();
            // Scale is baked into the vertices, so a new scale needs a new build. The collider's
            // centre is not added here.
            for (std::size_t i = 0; i < n; ++i)
                r.mesh->addTriangle(ToBt(v[idx[i * 3]] * scale), ToBt(v[idx[i * 3 + 1]] * scale),
                                    ToBt(v[idx[i * 3 + 2]] * scale));
            r.shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh.get(), true);
            break;
        }
    }
}

}  // namespace tether
