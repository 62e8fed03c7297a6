// Scene queries, forwarded to the engine's physics world when there is one.
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace tether {

bool Physics::Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance, LayerMask mask, QueryTriggers triggers) {
    // Looked up afresh on each call, so a world installed later is picked up; while it is null,
    // `hit` stays as the caller passed it.
    PhysicsWorld* world = PhysicsWorld::Of(engine);
    return world && world->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(Engine& engine, const Vec3& origin, const Vec3& direction, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    RaycastHit hit;
    // Passing `hit` selects the overload above. The nearest hit is still searched for and then
    // dropped, so this form is no cheaper.
    return Raycast(engine, origin, direction, hit, maxDistance, mask, triggers);
}

int Physics::OverlapSphere(Engine& engine, const Vec3& centre, float radius,
                           std::span<Ref<Collider>> results, LayerMask mask,
                           QueryTriggers triggers) {
    PhysicsWorld* world = PhysicsWorld::Of(engine);
    // Without a world `results` is not written, so read only as many entries as the returned
    // count.
    return world ? world->OverlapSphere(centre, radius, results, mask, triggers) : 0;
}

int Physics::OverlapSphereDynamic(Engine& engine, const Vec3& centre, float radius,
                                  std::span<Ref<Collider>> results, LayerMask mask) {
    PhysicsWorld* world = PhysicsWorld::Of(engine);
    return world ? world->OverlapSphereDynamic(centre, radius, results, mask) : 0;
}

bool Physics::DynamicBodyNear(Engine& engine, const Vec3& centre, float radius) {
    PhysicsWorld* world = PhysicsWorld::Of(engine);
    // True can be a near miss: a radius of 1 gives a box whose corner lies about 1.73 from the
    // centre.
    return world && world->DynamicBodyNear(centre, radius);
}

}  // namespace tether
