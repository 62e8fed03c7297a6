// The physics system: owns the simulation, steps it once per fixed step (gravity and the
// step length from the project settings and the clock), keeps bodies and transforms in sync,
// reports trigger and collision contacts in a stable order, and answers scene queries.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"

#include <memory>
#include <span>

namespace tether {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Installs a world into the engine (at most one) and returns it.
    static PhysicsWorld& Install(Engine& engine);
    /// The engine's physics world, or null when none is installed.
    static PhysicsWorld* Of(Engine& engine);

    void FixedStep(Engine& engine) override;
    void Render(Engine& engine) override;

    /// Nearest hit along a ray; see Physics::Raycast.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask, QueryTriggers triggers);
    /// Colliders touching a sphere; see Physics::OverlapSphere.
    int OverlapSphere(const Vec3& centre, float radius, std::span<Ref<Collider>> results,
                      LayerMask mask, QueryTriggers triggers);
    /// Solid colliders of dynamic bodies touching a sphere; see Physics::OverlapSphereDynamic.
    int OverlapSphereDynamic(const Vec3& centre, float radius, std::span<Ref<Collider>> results,
                             LayerMask mask);
    /// See Physics::DynamicBodyNear.
    bool DynamicBodyNear(const Vec3& centre, float radius);

    /// Brings every collider and body up to date with the scene (normally done by each step
    /// and each query).
    void SyncTransforms();
    /// Number of colliders and bodies currently in the world.
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    /// Pairs of objects whose bounds meet and that can touch, as the simulation keeps them
    /// between steps: what a crowded scene costs it.
    std::size_t BoundsPairCount() const;

    /// Raised when a collider joins or leaves the world or changes its shape (level geometry
    /// that other systems, such as navigation, build from). Not raised for a collider torn
    /// down with the world.
    Event<const Collider&> OnColliderChanged;

    // Used by the components themselves.
    void AddCollider(Collider& c);
    /// `notify` false drops its overlaps silently (a collider being torn down).
    void RemoveCollider(Collider& c, bool notify = true);
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    /// Only the body's kinematic setting changed: it is switched in place at the next sync.
    void KinematicChanged(Rigidbody& rb);

    struct Impl;

private:
    friend class Rigidbody;
    std::unique_ptr<Impl> _impl;
};

}  // namespace tether
