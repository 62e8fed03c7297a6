// The physics system: registration of colliders and bodies, the fixed step (forces, gravity
// and drag, the simulation, poses back to transforms, contacts) and the public queries.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tether {

using namespace physics_detail;

namespace {
// Angular speeds beyond this come only from runaway torques and make the solver unstable.
constexpr float kMaxAngularSpeed = 50.0f;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

PhysicsWorld::Impl::Impl(Engine& e) : engine(&e) {
    filter.project = &e.project();
    world.getPairCache()->setOverlapFilterCallback(&filter);
    triggerOverlap.Install(dispatcher, config);
    // Gravity, forces and drag are integrated by the world itself, per body, before each step.
    world.setGravity(btVector3(0, 0, 0));
    // Only moving objects need their bounds refreshed; moved static ones are refreshed by hand.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& r : colliders) {
        if (r->object) world.removeCollisionObject(r->object.get());
        if (Collider* c = r->ref.Get()) {
            c->_world = nullptr;
            c->_record = nullptr;
        }
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        if (Rigidbody* rb = b->ref.Get()) {
            rb->_world = nullptr;
            rb->_record = nullptr;
        }
    }
}

PhysicsWorld::PhysicsWorld(Engine& engine) : _impl(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* existing = Of(engine)) return *existing;
    return engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
    return engine.GetSystem<PhysicsWorld>();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return _impl->colliders.size();
}

std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}

std::size_t PhysicsWorld::BoundsPairCount() const {
    return static_cast<std::size_t>(_impl->world.getPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::SyncTransforms() {
    _impl->Sync();
}

// Registration

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._world) return;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    r->ref = &c;
    r->id = _impl->nextId++;
    r->trigger = c.isTrigger();
    r->layer = c.gameObject().layer();
    c._world = this;
    c._record = r.get();
    _impl->QueueOwner(*r);
    _impl->colliders.push_back(std::move(r));
    _impl->needsSync = true;
    OnColliderChanged.Raise(c);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    ColliderRecord* r = c._record;
    c._world = nullptr;
    c._record = nullptr;
    if (!r) return;
    Impl& w = *_impl;
    w.DropOwnObject(*r);
    if (r->owner) {
        std::erase(r->owner->solids, r);
        r->owner->dirty = true;
    }
    // A compound may still name the shape until its body is rebuilt.
    if (r->shape) w.retiredShapes.push_back(std::move(r->shape));
    if (r->mesh) w.retiredMeshes.push_back(std::move(r->mesh));
    const std::uint64_t id = r->id;
    std::erase_if(w.colliders, [r](const auto& p) { return p.get() == r; });
    w.needsSync = true;
    const std::size_t queued = w.events.size();
    w.ForgetPairsOf(id);
    if (!notify) w.events.resize(queued);
    w.Dispatch();
    if (notify) OnColliderChanged.Raise(c);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (!c._record) return;
    c._record->shapeDirty = true;
    _impl->QueueOwner(*c._record);
    _impl->needsSync = true;
    OnColliderChanged.Raise(c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._world) return;
    auto b = std::make_unique<BodyRecord>();
    b->rigidbody = &rb;
    b->ref = &rb;
    b->id = _impl->nextId++;
    b->layer = rb.gameObject().layer();
    rb._world = this;
    rb._record = b.get();
    _impl->bodies.push_back(std::move(b));
    _impl->QueueOwnersUnder(rb.gameObject());
    _impl->needsSync = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyRecord* b = rb._record;
    if (b && b->body) {
        // Kept so that a body enabled again resumes where it was.
        rb._velocity = FromBt(b->body->getLinearVelocity());
        rb._angularVelocity = FromBt(b->body->getAngularVelocity());
    }
    rb._world = nullptr;
    rb._record = nullptr;
    if (!b) return;
    Impl& w = *_impl;
    std::erase(w.gainedPairs, b);
    std::erase(w.dynamicBodies, b);
    if (b->inWorld) {
        w.WakeAround(*b->body);
        w.world.removeRigidBody(b->body.get());
    }
    for (auto& r : w.colliders)
        if (r->owner == b) {
            r->owner = nullptr;
            r->childIndex = -1;
            w.DropOwnObject(*r);
            w.QueueOwner(*r);  // a body above may own it now
        }
    std::erase_if(w.bodies, [b](const auto& p) { return p.get() == b; });
    w.needsSync = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb._record) return;
    rb._record->dirty = true;
    _impl->needsSync = true;
}

void PhysicsWorld::KinematicChanged(Rigidbody& rb) {
    if (!rb._record) return;
    rb._record->switchKinematic = true;
    _impl->kinematicSwitches = _impl->needsSync = true;
}

// The step

void PhysicsWorld::FixedStep(Engine& engine) {
    _impl->Step(engine.time().fixedDeltaTime);
}

void PhysicsWorld::Impl::Step(float dt) {
    if (!(dt > 0.0f)) return;
    filter.project = &engine->project();
    broadphase.SetVelocityPrediction(engine->project().boundsPrediction);
    Sync();
    ApplyMoves();
    IntegrateVelocities(dt);
    world.stepSimulation(dt, 0, dt);
    WriteBack();
    GatherContacts();
    Dispatch();
}

void PhysicsWorld::Impl::ApplyMoves() {
    for (auto& b : bodies) {
        b->movedThisStep = false;
        if (!b->inWorld || (!b->hasMovePosition && !b->hasMoveRotation)) continue;
        btTransform t = b->body->getWorldTransform();
        if (b->hasMovePosition) t.setOrigin(ToBt(b->movePosition));
        if (b->hasMoveRotation) t.setRotation(ToBt(b->moveRotation));
        b->hasMovePosition = b->hasMoveRotation = false;
        b->movedThisStep = true;
        // A kinematic body keeps its previous pose as the start of the step, so the
        // simulation gives it the velocity of the move and it pushes what is in the way.
        b->body->setWorldTransform(t);
        if (!b->kinematic) {
            b->body->setInterpolationWorldTransform(t);
            b->body->activate(true);
        }
    }
}

void PhysicsWorld::Impl::IntegrateVelocities(float dt) {
    const Vec3 gravity = engine->project().gravity;
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        btRigidBody& body = *b->body;
        Rigidbody& rb = *b->rigidbody;
        if (b->kinematic) {
            b->preStepVelocity = FromBt(body.getLinearVelocity());
            continue;
        }
        const bool forced = rb._pendingForce != Vec3(0.0f) || rb._pendingTorque != Vec3(0.0f) ||
                            rb._pendingAngularAcceleration != Vec3(0.0f);
        if (forced) body.activate(true);
        b->activeBeforeStep = body.isActive();
        body.setUserIndex2(b->activeBeforeStep ? 1 : 0);  // read by the contact gathering
        if (!b->activeBeforeStep) {
            b->preStepVelocity = Vec3(0.0f);
            continue;
        }
        Vec3 v = FromBt(body.getLinearVelocity());
        Vec3 w = FromBt(body.getAngularVelocity());
        if (rb._useGravity) v += gravity * dt;
        v += rb._pendingForce * (dt / rb._mass);
        w += FromBt(body.getInvInertiaTensorWorld() * ToBt(rb._pendingTorque)) * dt;
        w += rb._pendingAngularAcceleration * dt;
        rb._pendingForce = rb._pendingTorque = rb._pendingAngularAcceleration = Vec3(0.0f);
        v *= FromBt(body.getLinearFactor());
        w *= FromBt(body.getAngularFactor());
        v /= 1.0f + rb._drag * dt;
        w /= 1.0f + rb._angularDrag * dt;
        if (!Finite(v) || !Finite(w)) {
            // A bad number would spread through every body this one touches.
            Log::Warning("Rigidbody on ", rb.gameObject().Path(),
                         ": velocity is not a number; stopping it");
            v = w = Vec3(0.0f);
        }
        const float speed = glm::length(w);
        if (speed > kMaxAngularSpeed) w *= kMaxAngularSpeed / speed;
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        // Read by the contact solver against the ground's sliding friction.
        body.setRollingFriction(rb._rollingFriction);
        b->preStepVelocity = v;
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        const bool moving = !b->kinematic && (b->activeBeforeStep || b->body->isActive());
        if (!moving && !b->movedThisStep) continue;
        // Queries between steps must see the bodies where they now are (the step refreshed
        // the bounds of what it was to move before moving it).
        if (moving) world.updateSingleAabb(b->body.get());
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = b->rigidbody->transform();
        tr.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        // Read back what the transform holds, so only a script's move differs next time.
        b->syncedPosition = tr.position();
        b->syncedRotation = tr.rotation();
    }
}

// Queries and drawing

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, QueryTriggers triggers) {
    const bool hitTriggers = triggers == QueryTriggers::UseGlobal
                                 ? _impl->engine->project().queriesHitTriggers
                                 : triggers == QueryTriggers::Collide;
    return _impl->Raycast(origin, direction, hit, maxDistance, mask, hitTriggers);
}

int PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, std::span<Ref<Collider>> results,
                                LayerMask mask, QueryTriggers triggers) {
    const bool hitTriggers = triggers == QueryTriggers::UseGlobal
                                 ? _impl->engine->project().queriesHitTriggers
                                 : triggers == QueryTriggers::Collide;
    return _impl->OverlapSphere(centre, radius, results, mask, hitTriggers);
}

int PhysicsWorld::OverlapSphereDynamic(const Vec3& centre, float radius,
                                       std::span<Ref<Collider>> results, LayerMask mask) {
    return _impl->OverlapSphereDynamic(centre, radius, results, mask);
}

bool PhysicsWorld::DynamicBodyNear(const Vec3& centre, float radius) {
    return _impl->DynamicBodyNear(centre, radius);
}

void PhysicsWorld::Render(Engine& engine) {
    if (engine.debugDraw().enabled()) _impl->DrawColliders(engine.debugDraw());
}

}  // namespace tether
