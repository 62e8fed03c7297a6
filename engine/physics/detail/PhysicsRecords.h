// What the physics world keeps for each collider and rigid body: the simulation objects and
// the last poses it synchronised. Internal to the physics library (it names simulation types).
#pragma once

#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace tether::physics_detail {

struct BodyRecord;

/// Tags stored in a collision object's user index, saying what its user pointer is.
enum ObjectKind : int { kKindNone = 0, kKindBody = 1, kKindCollider = 2 };

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

struct ColliderRecord {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    /// Registration order: the stable key that orders contacts and query results.
    std::uint64_t id = 0;
    bool removed = false;

    std::unique_ptr<btCollisionShape> shape;
    // Mesh colliders keep their scaled triangles alive beside the shape.
    std::unique_ptr<btTriangleMesh> mesh;
    bool shapeDirty = true;
    /// A shape with no volume (a sphere or capsule of radius 0, a mesh without triangles)
    /// stays out of the simulation: it touches nothing.
    bool degenerate = false;
    /// The body this collider belongs to, or null when static.
    BodyRecord* owner = nullptr;
    /// A collision object of its own: static colliders and triggers (which follow their body).
    std::unique_ptr<btCollisionObject> object;
    /// Position among the owner's solid colliders, or -1.
    int childIndex = -1;
    /// Its owner is to be found again at the next sync.
    bool ownerQueued = true;

    // What was last given to the simulation.
    Vec3 scale{1.0f};
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    int layer = 0;
    bool trigger = false;
    /// A solid collider's place on its body as the local poses of the objects between them
    /// last gave it: only a change of it is a move of the part on the body.
    Vec3 placedPosition{0.0f};
    Quat placedRotation{1, 0, 0, 0};
    /// The transform's world change stamp when its pose and scale were last read, and the
    /// one read at the start of the sync under way.
    std::uint64_t syncedStamp = 0;
    std::uint64_t seenStamp = 0;
    /// Compare the pose at the next sync whatever the stamp says (fields written directly).
    bool poseStale = true;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    Ref<Rigidbody> ref;
    std::uint64_t id = 0;
    bool removed = false;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // when the body has several or offset colliders
    std::unique_ptr<btCompoundShape> empty;     // when it has no solid collider at all
    std::vector<ColliderRecord*> solids;        // in child order
    bool dirty = true;
    /// Only its kinematic setting changed: switched in place at the next sync.
    bool switchKinematic = false;
    /// Moved to a layer that collides with fewer layers: its pairs are filtered again.
    bool lostPairs = false;
    bool inWorld = false;
    bool kinematic = false;

    /// The pose the world last wrote to (or read from) the transform; a different pose found
    /// there before a step means a script moved the object.
    Vec3 syncedPosition{0.0f};
    Quat syncedRotation{1, 0, 0, 0};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.0f};
    Quat moveRotation{1, 0, 0, 0};
    Vec3 preStepVelocity{0.0f};
    bool activeBeforeStep = false;
    bool movedThisStep = false;
    int layer = 0;
    /// The latest world change stamp of the body's transform and its solid colliders' when
    /// their poses were last compared with the simulation's.
    std::uint64_t syncedStamp = 0;
    /// Compare them at the next sync whatever the stamps say.
    bool poseStale = true;
};

}  // namespace tether::physics_detail
