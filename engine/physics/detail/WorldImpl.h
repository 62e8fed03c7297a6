// The inside of the physics world: the simulation objects, the records of colliders and
// bodies, the layer filter and the contact bookkeeping. Internal to the physics library.
#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PartitionedBroadphase.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/TriggerOverlap.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace tether::physics_detail {

/// The smallest half size a simulated shape is given (m); thinner ones are padded to it.
inline constexpr float kMinShapeExtent = 0.0005f;

/// What a collision object in the simulation stands for.
struct ObjectInfo {
    BodyRecord* body = nullptr;          // the body it moves with, or null when static
    ColliderRecord* collider = nullptr;  // set for objects of a single collider
    int layer = 0;
};
ObjectInfo InfoOf(const btCollisionObject* o);
inline ObjectInfo InfoOf(const btBroadphaseProxy* proxy) {
    return InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

/// Keeps pairs of objects apart unless their layers collide and something can come of their
/// meeting: nothing static meets static, and solid parts that the simulation does not move
/// (static, kinematic) push nothing into each other and report no collision, so such a pair
/// forms only with a trigger in it. A crowd of kinematic walkers thus holds no pairs among
/// itself; a body the simulation starts to move gains its pairs when it switches. The same
/// rule places each object in the broad phase: the solid parts the simulation does not move
/// are passive there, and its trees are kept by layer.
struct LayerFilter : btOverlapFilterCallback, ProxyPlaces {
    const ProjectSettings* project = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    ProxyPlace PlaceOf(const btBroadphaseProxy& proxy) const override;
};

/// Two colliders touching after a step, keyed by their ids (lower first).
struct ContactPair {
    std::uint64_t idA = 0, idB = 0;
    bool trigger = false;
    Ref<Collider> a, b;
    /// Their records; a pair goes as soon as either collider leaves the world.
    ColliderRecord* ra = nullptr;
    ColliderRecord* rb = nullptr;
    bool operator<(const ContactPair& o) const {
        if (idA != o.idA) return idA < o.idA;
        if (idB != o.idB) return idB < o.idB;
        return trigger < o.trigger;
    }
};

enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };

struct ContactEvent {
    ContactKind kind;
    Ref<Collider> a, b;
    std::vector<ContactPoint> points;  // from a's side
    Vec3 velocityA{0.0f}, velocityB{0.0f};
};

}  // namespace tether::physics_detail

namespace tether {

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e);
    ~Impl();

    Engine* engine;
    physics_detail::TriggerOverlap triggerOverlap;  // outlives the dispatcher that uses it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    physics_detail::LayerFilter filter;
    physics_detail::PartitionedBroadphase broadphase{filter};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders;  // by id
    std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies;         // by id
    std::uint64_t nextId = 1;
    /// Some collider is queued to have its owning body found again (it, or a body above it,
    /// joined, changed or left): only those are looked at, not every collider.
    bool ownersDirty = false;
    /// Something was added, removed or reshaped since the last sync.
    bool needsSync = true;
    /// Bodies moved to another layer this sync: some lost pairs, some may form new ones.
    bool refilterPairs = false;
    std::vector<physics_detail::BodyRecord*> gainedPairs;
    /// Some body was switched between kinematic and dynamic since the last sync.
    bool kinematicSwitches = false;
    /// The layer matrix the current pairs were filtered with.
    std::array<std::uint32_t, 32> matrix{};
    // Shapes replaced since the last sync; a compound may still point at them until then.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;

    /// The bodies in the simulation that it moves (not kinematic), as of the last sync.
    std::vector<physics_detail::BodyRecord*> dynamicBodies;

    std::vector<physics_detail::ContactPair> pairs;  // sorted, from the last step
    std::deque<physics_detail::ContactEvent> events;
    bool dispatching = false;
    /// Component types known to hear contacts (true) or not (false).
    std::unordered_map<const std::type_info*, bool> listenerTypes;

    // Synchronisation with the scene (WorldSync.cpp) and the step (PhysicsWorld.cpp)
    void Sync();
    void ResolveOwners();
    void QueueOwner(physics_detail::ColliderRecord& r);
    /// Queues every collider of `object` and its descendants (a body joined there).
    void QueueOwnersUnder(const GameObject& object);
    void BuildShape(physics_detail::ColliderRecord& r);
    void RebuildBody(physics_detail::BodyRecord& b);
    void EnsureOwnObject(physics_detail::ColliderRecord& r);
    void DropOwnObject(physics_detail::ColliderRecord& r);
    void SyncColliderShape(physics_detail::ColliderRecord& r);
    void SyncColliderObject(physics_detail::ColliderRecord& r);
    void SyncBody(physics_detail::BodyRecord& b);
    void SwitchKinematic(physics_detail::BodyRecord& b);
    void RefilterPairs();
    void ListDynamicBodies();
    void WakeAround(const btCollisionObject& o);
    void Step(float dt);
    void ApplyMoves();
    void IntegrateVelocities(float dt);
    void WriteBack();
    physics_detail::BodyRecord* FindOwner(const Collider& c) const;

    // Contacts (WorldContacts.cpp)
    physics_detail::ColliderRecord* Resolve(const btCollisionObject* o, int childIndex) const;
    void GatherContacts();
    void ForgetPairsOf(std::uint64_t colliderId);
    void Dispatch();
    void Deliver(const physics_detail::ContactEvent& e);

    // Queries and drawing (WorldQueries.cpp)
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask, bool hitTriggers);
    int OverlapSphere(const Vec3& centre, float radius, std::span<Ref<Collider>> results,
                      LayerMask mask, bool hitTriggers);
    int OverlapSphereDynamic(const Vec3& centre, float radius, std::span<Ref<Collider>> results,
                             LayerMask mask);
    bool DynamicBodyNear(const Vec3& centre, float radius);
    void DrawColliders(DebugDraw& draw) const;
};

}  // namespace tether
