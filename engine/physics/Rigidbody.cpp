// Rigid body: settings, velocities and forces. While the body is in a world the simulation
// holds its velocities; forces wait for the next step; impulses change the velocity at once.
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsRecords.h"

#include <cmath>

namespace tether {

using physics_detail::FromBt;
using physics_detail::ToBt;

// The bindings name the members rather than the setters, so a loaded value skips the checks in
// SetMass and the drag setters; OnEnable repeats those checks before the body joins a world.
TETHER_COMPONENT(Rigidbody, Component) {
    TETHER_FIELD_AS_RANGE("mass", _mass, 0.001, 100000);
    TETHER_FIELD_AS("drag", _drag);
    TETHER_FIELD_AS("angularDrag", _angularDrag);
    TETHER_FIELD_AS("rollingFriction", _rollingFriction);
    TETHER_FIELD_AS("useGravity", _useGravity);
    TETHER_FIELD_AS("isKinematic", _isKinematic);
    TETHER_FIELD_AS("constraints", _constraints);
    TETHER_FIELD_AS("collisionDetectionMode", _collisionDetectionMode);
    TETHER_OP(WakeUp);
}

namespace {
// Null both without a record and with a record that holds no body, so callers need one test before
// falling back to the stored values.
btRigidBody* Live(physics_detail::BodyRecord* r) {
    return r ? r->body.get() : nullptr;
}
}  // namespace

// Covers a body destroyed while still registered; the world would otherwise be left referring to a
// dead component.
Rigidbody::~Rigidbody() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    // Level data may hold values the simulation cannot use; fall back to sound ones.
    if (!(_mass > 0.0f) || !std::isfinite(_mass)) {
        Log::Warning("Rigidbody on ", gameObject().Path(), ": mass ", _mass,
                     " is not positive; using 1");
        _mass = 1.0f;
    }
    // Written as a negated comparison so that NaN, which fails every comparison, is also replaced
    // by 0.
    if (!(_drag >= 0.0f)) _drag = 0.0f;
    if (!(_angularDrag >= 0.0f)) _angularDrag = 0.0f;
    if (!(_rollingFriction >= 0.0f)) _rollingFriction = 0.0f;
    // Joins last, so the world never builds a body from unrepaired values. Without an installed
    // world the component simply keeps its own state.
    if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

// Zero, negative, NaN and infinite masses are refused with a warning and the old mass stays. An
// unchanged mass returns early, which spares the world a BodyChanged.
void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody on ", gameObject().Path(), ": refused mass ", mass, ", keeping ",
                     _mass);
        return;
    }
    if (mass == _mass) return;
    _mass = mass;
    if (_world) _world->BodyChanged(*this);
}

// NaN fails the comparison and becomes 0, as a negative value does.
void Rigidbody::SetDrag(float drag) {
    _drag = drag >= 0.0f ? drag : 0.0f;
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag >= 0.0f ? drag : 0.0f;
}

// A sleeping body would not react to the new setting until something else woke it.
void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    WakeUp();
}

// The flag changes first, then both velocities are cleared through their setters, which reset the
// stored and the live values together. The world hears of it last, when the state is already
// consistent.
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // Either way the body starts from rest: a kinematic body has no velocity of its own, and
    // one released from kinematic control must not inherit the speed it was moved at.
    SetVelocity(Vec3(0.0f));
    SetAngularVelocity(Vec3(0.0f));
    // Forces gathered before the switch must not push the body at a later step.
    _pendingForce = _pendingTorque = _pendingAngularAcceleration = Vec3(0.0f);
    if (_world) _world->KinematicChanged(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (_collisionDetectionMode == mode) return;
    _collisionDetectionMode = mode;
    if (_world) _world->BodyChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (_constraints == constraints) return;
    _constraints = constraints;
    if (_world) _world->BodyChanged(*this);
}

// The simulation changes the live value as it steps, so the stored one counts only while there is
// no live body.
Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(_record)) return FromBt(b->getLinearVelocity());
    return _velocity;
}

// Writes the stored copy as well as the live one, so a velocity set outside a world is kept.
// Setting zero does not wake a sleeping body.
void Rigidbody::SetVelocity(const Vec3& v) {
    _velocity = v;
    if (btRigidBody* b = Live(_record)) {
        b->setLinearVelocity(ToBt(v));
        // activate(true) skips Bullet's own test for static and kinematic objects, hence the
        // explicit check of the flag.
        if (!_isKinematic && v != Vec3(0.0f)) b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Live(_record)) return FromBt(b->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    _angularVelocity = w;
    if (btRigidBody* b = Live(_record)) {
        b->setAngularVelocity(ToBt(w));
        if (!_isKinematic && w != Vec3(0.0f)) b->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    return transform().position();
}

Quat Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
    // The world sees the moved transform before the next step or query and teleports the body.
    transform().SetPosition(p);
}

void Rigidbody::SetRotation(const Quat& q) {
    transform().SetRotation(q);
}

// With a record the target waits for the step, and a second call before then replaces the first.
// Without one there is no step to wait for, so the transform moves at once.
void Rigidbody::MovePosition(const Vec3& p) {
    if (!_record) {
        transform().SetPosition(p);
        return;
    }
    _record->hasMovePosition = true;
    _record->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!_record) {
        transform().SetRotation(q);
        return;
    }
    _record->hasMoveRotation = true;
    _record->moveRotation = glm::normalize(q);
}

// Force and Acceleration only add to a sum that waits for the step; Impulse and VelocityChange
// show in velocity() immediately. For a mass of 2, a value of 4 queues 4 as Force or 8 as
// Acceleration, and changes the velocity by 2 as Impulse or 4 as VelocityChange.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call; a later SetMass does not rescale what is
            // already queued.
            _pendingForce += force * _mass;
            break;
        case ForceMode::Impulse:
            SetVelocity(velocity() + force / _mass);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (_isKinematic) return;
    btRigidBody* b = Live(_record);
    switch (mode) {
        case ForceMode::Force:
            _pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
            // Summed apart from the torques, because turning it into a torque takes the inertia
            // tensor, which is not at hand without a live body.
            _pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // The response depends on the body's shape and present orientation, hence the
            // world-space inverse inertia. Without a live body there is no tensor, and the mass
            // takes its place.
            if (b)
                SetAngularVelocity(angularVelocity() +
                                   FromBt(b->getInvInertiaTensorWorld() * ToBt(torque)));
            else
                SetAngularVelocity(angularVelocity() + torque / _mass);
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + torque);
            break;
    }
    WakeUp();
}

// The lever arm runs from the object's position: a force of (0, 0, 10) applied 2 units along +x
// gives a torque of (0, -20, 0).
void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
    AddForce(force, mode);
    AddTorque(glm::cross(point - position(), force), mode);
}

// Distance to the true centre sets the strength, while the lowered point sets only the direction.
// With power 100 and radius 10, a body 4 away gets 100 * (1 - 0.4) = 60.
void Rigidbody::AddExplosionForce(float power, const Vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    // Also refuses NaN, and keeps the division by the radius below from dividing by zero.
    if (!(radius > 0.0f)) return;
    const Vec3 p = position();
    const float distance = glm::length(p - centre);
    if (distance > radius) return;
    // The push comes from a point below the centre, so a larger modifier lifts the body more.
    const Vec3 from = centre - math::kUp * upwardsModifier;
    const Vec3 direction = math::Normalized(p - from);
    const float strength = power * (1.0f - distance / radius);
    // Returning here rather than adding a zero force matters, since AddForce would wake the body.
    if (strength <= 0.0f || math::IsApproxZero(direction)) return;
    AddForce(direction * strength, mode);
}

// Kinematic bodies and bodies without a live counterpart report false.
bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(_record);
    return b && !_isKinematic && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(_record); b && !_isKinematic) b->activate(true);
}

}  // namespace tether
