// Keeping the simulation in step with the scene: which body owns each collider, shapes built
// from collider sizes and scale, bodies rebuilt when their colliders or settings change, and
// poses read from transforms (a moved transform teleports its body). Only objects whose
// transforms (or ancestors) changed since the last sync have their poses read again: a
// sleeping pile costs a stamp comparison per object.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderGeometry.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tether {

using namespace physics_detail;

namespace {
// Unity-like friction of 0.6 for every pair: the simulation multiplies the two sides' values.
const btScalar kFriction = std::sqrt(btScalar(0.6));
// Bodies slower than these (m/s, rad/s) for a while go to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

btTransform PoseOf(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kKindBody && !o->isStaticOrKinematicObject()) o->activate(true);
        return true;
    }
};
btVector3 InertiaOf(const BodyRecord& b, btCollisionShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
    if (b.kinematic) return inertia;
    if (b.solids.empty()) return btVector3(1, 1, 1) * (0.1f * mass);  // a small ball's worth
    shape.calculateLocalInertia(mass, inertia);
    for (const ColliderRecord* s : b.solids)
        if (s->collider->shape() == ColliderShape::Mesh) {
            Log::Warning("MeshCollider on ", s->collider->gameObject().Path(),
                         " moves with a dynamic body; use box, sphere or capsule colliders");
            break;
        }
    return inertia;
}

// Where a solid collider sits in its body's frame, worked out from the local poses of the
// objects between the two and the body's scale. Unlike the difference of the two world poses
// it does not change by a rounding when the body itself moves, so a part that stayed in place
// on a body that has come to rest leaves the body asleep.
void PlaceOnBody(const Collider& c, const Transform& body, Vec3& position, Quat& rotation) {
    Vec3 p = c.center();
    Quat q(1, 0, 0, 0);
    for (const Transform* t = &c.transform(); t && t != &body; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    position = body.lossyScale() * p;
    rotation = q;
}

void SetMotionFlags(BodyRecord& b) {
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
}

// Continuous collision, for the bodies that ask for it: one that moves more than about its
// own half size in a step is swept, so a fast ball cannot pass through a thin wall. Bodies
// that leave it off (debris, rubble) are only tested where each step ends.
void SetSweeps(BodyRecord& b) {
    btRigidBody& body = *b.body;
    body.setCcdMotionThreshold(0);
    if (b.kinematic || b.solids.empty() ||
        b.rigidbody->collisionDetectionMode() != CollisionDetectionMode::Continuous)
        return;
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    const btScalar smallest = std::max(btScalar(kMinShapeExtent), half[half.minAxis()]);
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.9f);
}

void SetActivation(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else
        body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
}
}  // namespace

namespace physics_detail {

ObjectInfo InfoOf(const btCollisionObject* o) {
    ObjectInfo info;
    if (!o) return info;
    if (o->getUserIndex() == kKindBody) {
        info.body = static_cast<BodyRecord*>(o->getUserPointer());
        info.layer = info.body->layer;
    } else if (o->getUserIndex() == kKindCollider) {
        info.collider = static_cast<ColliderRecord*>(o->getUserPointer());
        info.body = info.collider->owner;
        info.layer = info.collider->layer;
    }
    return info;
}

namespace {
// The simulated body's own object (its solid colliders), not a trigger riding on it.
bool Simulated(const ObjectInfo& info) {
    return info.body && !info.collider && !info.body->kinematic;
}
bool Trigger(const ObjectInfo& info) {
    return info.collider && info.collider->trigger;
}
}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const ObjectInfo ia = InfoOf(a);
    const ObjectInfo ib = InfoOf(b);
    if (!ia.body && !ib.body) return false;  // static geometry never meets static geometry
    if (ia.body == ib.body) return false;    // parts of one body
    if (!Simulated(ia) && !Simulated(ib) && !Trigger(ia) && !Trigger(ib)) return false;
    return project->LayersCollide(ia.layer, ib.layer);
}

ProxyPlace LayerFilter::PlaceOf(const btBroadphaseProxy& proxy) const {
    const ObjectInfo info = InfoOf(&proxy);
    return {info.layer, !Simulated(info) && !Trigger(info)};
}

}  // namespace physics_detail

BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = detail::ComponentAs<Rigidbody>(comp.get()); rb && rb->_record)
                return rb->_record;
    return nullptr;
}

void PhysicsWorld::Impl::QueueOwner(ColliderRecord& r) {
    r.ownerQueued = true;
    ownersDirty = true;
}

void PhysicsWorld::Impl::QueueOwnersUnder(const GameObject& object) {
    object.Walk([this](GameObject& o) {
        for (auto& comp : o.components())
            if (auto* c = detail::ComponentAs<Collider>(comp.get()); c && c->_record)
                QueueOwner(*c->_record);
        return WalkStep::Continue;
    });
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
    if (!o.getBroadphaseHandle()) return;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 skin(0.05f, 0.05f, 0.05f);
    WakeCallback cb;
    broadphase.aabbTest(lo - skin, hi + skin, cb);
}

void PhysicsWorld::Impl::DropOwnObject(ColliderRecord& r) {
    if (!r.object) return;
    WakeAround(*r.object);
    world.removeCollisionObject(r.object.get());
    r.object.reset();
}

void PhysicsWorld::Impl::ResolveOwners() {
    // In id order, as when every collider was looked at: a change takes the collider's own
    // object out of the simulation, and the simulation keeps its objects in that order.
    for (auto& r : colliders) {
        if (!r->ownerQueued) continue;
        r->ownerQueued = false;
        BodyRecord* owner = FindOwner(*r->collider);
        const bool trigger = r->collider->isTrigger();
        if (owner == r->owner && trigger == r->trigger) continue;
        if (r->owner) {
            std::erase(r->owner->solids, r.get());
            r->owner->dirty = true;
        }
        if (owner) owner->dirty = true;
        r->owner = owner;
        r->trigger = trigger;
        r->childIndex = -1;
        DropOwnObject(*r);  // made again with the flags that suit its new role
    }
    ownersDirty = false;
}

void PhysicsWorld::Impl::SyncColliderShape(ColliderRecord& r) {
    if (!r.shapeDirty && !r.poseStale && r.seenStamp <= r.syncedStamp) return;
    if (r.collider->transform().lossyScale() != r.scale) r.shapeDirty = true;
    if (!r.shapeDirty) return;
    const bool wasDegenerate = r.degenerate;
    BuildShape(r);
    if (r.owner && !r.trigger) r.owner->dirty = true;
    DropOwnObject(r);
    if (wasDegenerate != r.degenerate && r.owner) r.owner->dirty = true;
}

void PhysicsWorld::Impl::SyncColliderObject(ColliderRecord& r) {
    const int layer = r.collider->gameObject().layer();
    if (layer != r.layer) {
        // Pairs are filtered when they form, so a new layer needs the object added afresh.
        r.layer = layer;
        DropOwnObject(r);
    }
    const bool ownObject = !r.degenerate && (r.trigger || !r.owner);
    if (!ownObject) {
        DropOwnObject(r);
        return;
    }
    // Nothing it hangs from moved since its pose was last read.
    if (r.object && !r.poseStale && r.seenStamp <= r.syncedStamp) return;
    const ColliderFrame f = FrameOf(*r.collider);
    if (!r.object) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(r.shape.get());
        int flags =
            r.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->setUserIndex(kKindCollider);
        o->setUserPointer(&r);
        o->setFriction(kFriction);
        o->setRestitution(0);
        o->setWorldTransform(PoseOf(f.origin, f.rotation));
        o->setInterpolationWorldTransform(o->getWorldTransform());
        // Triggers riding on a body move every step and must never be put to sleep. Static
        // geometry sleeps, as the simulation's own static bodies do: its bounds are refreshed
        // only when it is moved (below), and a body asleep on it is not tested against it.
        o->forceActivationState(r.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        r.object = std::move(o);
        r.position = f.origin;
        r.rotation = f.rotation;
        WakeAround(*r.object);
        return;
    }
    if (f.origin == r.position && f.rotation == r.rotation) return;
    r.position = f.origin;
    r.rotation = f.rotation;
    r.object->setWorldTransform(PoseOf(f.origin, f.rotation));
    r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
    world.updateSingleAabb(r.object.get());
    if (!r.owner) WakeAround(*r.object);
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    Transform& tr = rb.transform();
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    const Vec3 bodyPos = tr.position();
    const Quat bodyRot = tr.rotation();
    const Quat toLocal = glm::inverse(bodyRot);

    // One collider at the body's origin is used as it is; anything else becomes a compound.
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    for (std::size_t i = 0; i < b.solids.size(); ++i) b.solids[i]->childIndex = static_cast<int>(i);
    if (b.solids.size() == 1 && &b.solids[0]->collider->gameObject() == &rb.gameObject() &&
        b.solids[0]->collider->center() == Vec3(0.0f)) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderRecord* s : b.solids) {
            const ColliderFrame f = FrameOf(*s->collider);
            s->position = toLocal * (f.origin - bodyPos);
            s->rotation = toLocal * f.rotation;
            PlaceOnBody(*s->collider, tr, s->placedPosition, s->placedRotation);
            b.compound->addChildShape(PoseOf(s->position, s->rotation), s->shape.get());
        }
        shape = b.compound.get();
    } else {
        if (!b.empty) b.empty = std::make_unique<btCompoundShape>();
        shape = b.empty.get();
    }

    b.kinematic = rb.isKinematic();
    const float mass = b.kinematic ? 0.0f : rb.mass();
    const btVector3 inertia = InertiaOf(b, *shape, mass);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(kKindBody);
        b.body->setUserPointer(&b);
        b.body->setLinearVelocity(ToBt(rb._velocity));
        b.body->setAngularVelocity(ToBt(rb._angularVelocity));
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    btRigidBody& body = *b.body;
    SetMotionFlags(b);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
    body.setDamping(0, 0);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);

    const RigidbodyConstraints c = rb.constraints();
    auto freeAxis = [c](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(freeAxis(RigidbodyConstraints::FreezePositionX),
                                   freeAxis(RigidbodyConstraints::FreezePositionY),
                                   freeAxis(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(freeAxis(RigidbodyConstraints::FreezeRotationX),
                                    freeAxis(RigidbodyConstraints::FreezeRotationY),
                                    freeAxis(RigidbodyConstraints::FreezeRotationZ)));

    const btTransform pose = PoseOf(bodyPos, bodyRot);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.updateInertiaTensor();

    SetSweeps(b);
    SetActivation(b);
    b.layer = rb.gameObject().layer();
    world.addRigidBody(&body);
    b.inWorld = true;
    b.dirty = false;
    b.switchKinematic = false;
    b.syncedPosition = bodyPos;
    b.syncedRotation = bodyRot;
    b.poseStale = true;
    WakeAround(body);
}

void PhysicsWorld::Impl::SwitchKinematic(BodyRecord& b) {
    b.switchKinematic = false;
    if (!b.inWorld || b.rigidbody->isKinematic() == b.kinematic) return;
    // The body stays in the simulation with its pairs: only how it moves changes. Taking it
    // out and back would make the simulation search every pair it holds, once per body.
    btRigidBody& body = *b.body;
    b.kinematic = b.rigidbody->isKinematic();
    const float mass = b.kinematic ? 0.0f : b.rigidbody->mass();
    body.setMassProps(mass, InertiaOf(b, *body.getCollisionShape(), mass));
    SetMotionFlags(b);
    if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
        // The groups the simulation gives bodies as they join it.
        proxy->m_collisionFilterGroup = b.kinematic ? int(btBroadphaseProxy::StaticFilter)
                                                    : int(btBroadphaseProxy::DefaultFilter);
        proxy->m_collisionFilterMask =
            b.kinematic ? int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter)
                        : int(btBroadphaseProxy::AllFilter);
        broadphase.Replace(proxy);  // among the passive solids now, or out of them
    }
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.updateInertiaTensor();
    SetSweeps(b);
    SetActivation(b);
    WakeAround(body);
    // Moved by the simulation now, it meets the kinematic and static solids around it; moved
    // by its script now, its pairs with them are of no more use.
    if (b.kinematic)
        b.lostPairs = refilterPairs = true;
    else
        gainedPairs.push_back(&b);
}

void PhysicsWorld::Impl::SyncBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
    Transform& tr = b.rigidbody->transform();
    const int layer = b.rigidbody->gameObject().layer();
    if (layer != b.layer) {
        // The body keeps its place in the simulation; its pairs are filtered again once every
        // body has been looked at (a blast moves hundreds of pieces to another layer at once).
        const std::uint32_t before = engine->project().collisionMatrix[b.layer & 31];
        const std::uint32_t after = engine->project().collisionMatrix[layer & 31];
        b.layer = layer;
        if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) broadphase.Replace(proxy);
        if (before & ~after) b.lostPairs = refilterPairs = true;
        if (after & ~before) gainedPairs.push_back(&b);
        if (!b.kinematic) body.activate(true);
    }
    // The stamps are read before the poses, so a change made after them is seen next time.
    std::uint64_t stamp = tr.worldChangeStamp();
    if (b.compound)
        for (const ColliderRecord* s : b.solids)
            stamp = std::max(stamp, s->collider->transform().worldChangeStamp());
    if (!b.poseStale && stamp <= b.syncedStamp) return;
    b.poseStale = false;
    b.syncedStamp = stamp;
    const Vec3 p = tr.position();
    const Quat q = tr.rotation();
    if (!std::isfinite(p.x + p.y + p.z) || !std::isfinite(q.w + q.x + q.y + q.z)) {
        Log::Warning("Rigidbody on ", b.rigidbody->gameObject().Path(),
                     ": moved to a pose that is not a number; put back");
        tr.SetPositionAndRotation(b.syncedPosition, b.syncedRotation);
    } else if (p != b.syncedPosition || q != b.syncedRotation) {
        // A script moved the object: the body jumps there, keeping its velocity.
        const btTransform pose = PoseOf(p, q);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        world.updateSingleAabb(&body);
        if (!b.kinematic) body.activate(true);
        b.syncedPosition = p;
        b.syncedRotation = q;
    }
    // Colliders on child objects may move relative to the body (animated parts, a script
    // moving a child); only such a move reshapes the body and wakes it.
    if (!b.compound) return;
    bool changed = false;
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRecord& s = *b.solids[i];
        Vec3 lp;
        Quat lq;
        PlaceOnBody(*s.collider, tr, lp, lq);
        if (lp == s.placedPosition && lq == s.placedRotation) continue;
        s.position = s.placedPosition = lp;
        s.rotation = s.placedRotation = lq;
        b.compound->updateChildTransform(static_cast<int>(i), PoseOf(lp, lq), false);
        changed = true;
    }
    if (changed) {
        b.compound->recalculateLocalAabb();
        world.updateSingleAabb(&body);
        if (!b.kinematic) body.activate(true);
    }
}

namespace {
// Drops the pairs of re-layered bodies that their new layer no longer lets touch.
struct DropFilteredPairs : btOverlapCallback {
    const LayerFilter* filter = nullptr;
    bool processOverlap(btBroadphasePair& pair) override {
        const ObjectInfo a = InfoOf(pair.m_pProxy0);
        const ObjectInfo b = InfoOf(pair.m_pProxy1);
        if (!(a.body && a.body->lostPairs) && !(b.body && b.body->lostPairs)) return false;
        return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
};

// Pairs a re-layered body may now form with what already overlaps it.
struct AddAllowedPairs : btBroadphaseAabbCallback {
    btOverlappingPairCache* cache = nullptr;
    btBroadphaseProxy* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* other = const_cast<btBroadphaseProxy*>(proxy);
        if (other != self) cache->addOverlappingPair(self, other);  // filtered; kept if there
        return true;
    }
};
}  // namespace

void PhysicsWorld::Impl::RefilterPairs() {
    btOverlappingPairCache* cache = world.getPairCache();
    if (refilterPairs) {
        // One pass over the pairs for every body re-layered this sync, not one per body.
        DropFilteredPairs drop;
        drop.filter = &filter;
        cache->processAllOverlappingPairs(&drop, &dispatcher);
        for (auto& b : bodies) b->lostPairs = false;
        refilterPairs = false;
    }
    for (BodyRecord* b : gainedPairs) {
        btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
        if (!b->inWorld || !proxy) continue;
        AddAllowedPairs add;
        add.cache = cache;
        add.self = proxy;
        // By its bounds as the broadphase holds them (widened as it moved), as pairs form.
        const btDbvtVolume& held = PartitionedBroadphase::HeldBounds(*proxy);
        broadphase.aabbTest(held.Mins(), held.Maxs(), add);
    }
    gainedPairs.clear();
}

void PhysicsWorld::Impl::ListDynamicBodies() {
    dynamicBodies.clear();
    for (auto& b : bodies)
        if (b->inWorld && !b->body->isStaticOrKinematicObject()) dynamicBodies.push_back(b.get());
}

void PhysicsWorld::Impl::Sync() {
    if (engine->project().collisionMatrix != matrix) {
        // Pairs are filtered as they form: a changed matrix needs every object added afresh.
        matrix = engine->project().collisionMatrix;
        broadphase.SetLayerMatrix(matrix);
        for (auto& r : colliders) DropOwnObject(*r);
        for (auto& b : bodies) b->dirty = true;
    }
    if (ownersDirty) ResolveOwners();
    for (auto& r : colliders) {
        r->seenStamp = r->collider->transform().worldChangeStamp();
        SyncColliderShape(*r);
    }

    // Bodies whose colliders or settings changed gather their solid colliders in id order.
    bool anyDirty = false;
    for (auto& b : bodies)
        if (b->dirty) {
            b->solids.clear();
            anyDirty = true;
        }
    if (anyDirty) {
        for (auto& r : colliders)
            if (r->owner && r->owner->dirty && !r->trigger && !r->degenerate)
                r->owner->solids.push_back(r.get());
        for (auto& b : bodies)
            if (b->dirty) RebuildBody(*b);
    }
    const bool switched = kinematicSwitches;
    if (kinematicSwitches) {
        for (auto& b : bodies)
            if (b->switchKinematic) SwitchKinematic(*b);
        kinematicSwitches = false;
    }
    if (anyDirty || switched) ListDynamicBodies();
    for (auto& r : colliders) {
        SyncColliderObject(*r);
        r->syncedStamp = r->seenStamp;
        r->poseStale = false;
    }
    for (auto& b : bodies) SyncBody(*b);
    if (refilterPairs || !gainedPairs.empty()) RefilterPairs();
    retiredShapes.clear();
    retiredMeshes.clear();
    needsSync = false;
}

}  // namespace tether
