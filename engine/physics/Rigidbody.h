// A rigid body: mass, drag, gravity, the kinematic switch, freezes, velocities and forces.
// Its colliders are those on its object and on descendants without a rigid body of their own.
// A dynamic body writes its pose to the transform after each step; a kinematic one follows
// its transform (or MovePosition/MoveRotation); setting a dynamic body's transform teleports it.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/ForceMode.h"

namespace tether {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
}

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// Mass (kg); values at or below zero are refused and keep the previous mass.
    float mass() const { return _mass; }
    void SetMass(float mass);
    /// Linear drag: each step the velocity becomes v / (1 + drag * dt). Negative counts as 0.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    /// Angular drag, applied to the angular velocity the same way.
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    /// Resistance to rolling: a rolling sphere slows at a steady rate and comes to rest
    /// instead of rolling on forever. 0 (the default) rolls freely. Negative counts as 0.
    float rollingFriction() const { return _rollingFriction; }
    void SetRollingFriction(float friction) { _rollingFriction = friction >= 0.0f ? friction : 0.0f; }
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    /// A kinematic body is moved only by its transform or MovePosition/MoveRotation.
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// Continuous (the default) sweeps a body that moves more than about half its size in a
    /// step, so it cannot pass through a thin wall; Discrete tests only where each step ends,
    /// which is all that rubble and debris need.
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// Linear velocity (m/s), world space.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity (rad/s), world space.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    /// The body's pose: the object's world position and rotation.
    Vec3 position() const;
    Quat rotation() const;
    /// Teleports the body (and its object) at once.
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    /// Moves the body to a pose during the next step: a kinematic body sweeps there and pushes
    /// what is in the way; a dynamic body is placed there.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    /// Adds a force (world space); ignored by kinematic bodies.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque (world space); ignored by kinematic bodies.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point: the force at the centre plus the torque it makes.
    void AddForceAtPosition(const Vec3& force, const Vec3& point,
                            ForceMode mode = ForceMode::Force);
    /// A push away from `centre` (lowered by `upwardsModifier` so the push lifts more) whose
    /// strength falls linearly from `power` at the centre to zero at `radius`; nothing beyond.
    void AddExplosionForce(float power, const Vec3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    /// A body at rest may sleep; touching its velocity, forces or pose wakes it.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    TETHER_BINDING(Rigidbody);

private:
    friend class PhysicsWorld;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _rollingFriction = 0.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Continuous;

    // Kept here while the body is outside a world; the world holds the live values.
    Vec3 _velocity{0.0f};
    Vec3 _angularVelocity{0.0f};
    // Forces and torques gathered until the next step (N and N·m, accelerations premultiplied).
    Vec3 _pendingForce{0.0f};
    Vec3 _pendingTorque{0.0f};
    Vec3 _pendingAngularAcceleration{0.0f};

    PhysicsWorld* _world = nullptr;
    physics_detail::BodyRecord* _record = nullptr;
};

}  // namespace tether
