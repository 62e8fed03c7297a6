// Contacts after a step: touching collider pairs are compared with the previous step's, and
// trigger enter/exit and collision enter go, in collider order, to the ContactListener
// components of the objects involved. Removing a collider ends its trigger overlaps at once.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <typeinfo>
#include <unordered_map>

namespace tether {

using namespace physics_detail;

namespace {
// Solid colliders closer than this (m) count as touching; triggers must overlap.
constexpr float kContactSkin = 0.01f;

struct PointRef {
    std::uint64_t idA, idB;
    bool trigger;
    int manifold, point;
    bool swapped;  // the manifold's first object is the pair's b
    ColliderRecord* a;
    ColliderRecord* b;
    bool SameKey(const PointRef& o) const {
        return idA == o.idA && idB == o.idB && trigger == o.trigger;
    }
    bool operator<(const PointRef& o) const {
        if (idA != o.idA) return idA < o.idA;
        if (idB != o.idB) return idB < o.idB;
        if (trigger != o.trigger) return trigger < o.trigger;
        if (manifold != o.manifold) return manifold < o.manifold;
        return point < o.point;
    }
};

bool Dynamic(const BodyRecord* b) {
    return b && !b->kinematic;
}

bool IsCompound(const btCollisionObject* o) {
    const ObjectInfo info = InfoOf(o);
    return !info.collider && info.body && info.body->compound;
}

// Static geometry, or a dynamic body that slept through the whole step: nothing about its
// contacts can have changed since the step before.
bool QuietBody(const BodyRecord* b) {
    return !b || (!b->kinematic && b->inWorld && !b->activeBeforeStep && !b->body->isActive());
}

bool QuietObject(const btCollisionObject* o) {
    if (o->isStaticObject()) return true;
    // Triggers riding on a body are kinematic objects: they follow it every step.
    if (o->isKinematicObject() || o->isActive()) return false;
    // What remains is a dynamic body asleep now; its second index says whether it was awake
    // before the step (read here so that the manifolds of a sleeping pile cost no lookup).
    return o->getUserIndex2() == 0;
}

bool QuietCollider(const ColliderRecord* r) {
    if (!r) return false;
    if (r->object) return !r->owner;
    return r->owner && QuietBody(r->owner);
}

// Whether a component hears contacts is a matter of its C++ type, so each type is cast once
// (a type the program happens to describe twice is cast twice, with the same answer).
void CollectListeners(GameObject& object, std::unordered_map<const std::type_info*, bool>& known,
                      std::vector<Ref<Component>>& out) {
    for (auto& c : object.components()) {
        Component& component = *c;
        const std::type_info* type = &typeid(component);
        auto it = known.find(type);
        if (it == known.end())
            it = known.emplace(type, dynamic_cast<ContactListener*>(&component) != nullptr).first;
        if (it->second) out.emplace_back(&component);
    }
}

}  // namespace

ColliderRecord* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int childIndex) const {
    const ObjectInfo info = InfoOf(o);
    if (info.collider) return info.collider;
    if (!info.body) return nullptr;
    const auto& solids = info.body->solids;
    if (info.body->compound) {
        if (childIndex >= 0 && childIndex < static_cast<int>(solids.size()))
            return solids[childIndex];
        return nullptr;
    }
    return solids.size() == 1 ? solids[0] : nullptr;
}

void PhysicsWorld::Impl::GatherContacts() {
    std::vector<PointRef> refs;
    const int manifolds = dispatcher.getNumManifolds();
    refs.reserve(static_cast<std::size_t>(manifolds));
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
        // Most are of bounds that meet without their shapes touching: passed over before
        // anything else of theirs is read.
        if (man->getNumContacts() == 0) continue;
        // Pairs at rest keep what the last step found; they are carried over below.
        if (QuietObject(man->getBody0()) && QuietObject(man->getBody1())) continue;
        // Without compounds every point of a manifold joins the same two colliders, so one
        // entry stands for the manifold (point -1); compound parts are told apart per point.
        const bool perPoint = IsCompound(man->getBody0()) || IsCompound(man->getBody1());
        for (int p = 0; p < man->getNumContacts(); ++p) {
            const btManifoldPoint& pt = man->getContactPoint(p);
            ColliderRecord* r0 = Resolve(man->getBody0(), pt.m_index0);
            ColliderRecord* r1 = Resolve(man->getBody1(), pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            const bool trigger = r0->trigger || r1->trigger;
            if (pt.getDistance() > (trigger ? 0.0f : kContactSkin)) continue;
            // A collision needs a simulated side; kinematic and static parts only pass.
            if (!trigger && !Dynamic(r0->owner) && !Dynamic(r1->owner)) continue;
            const bool swapped = r0->id > r1->id;
            ColliderRecord* a = swapped ? r1 : r0;
            ColliderRecord* b = swapped ? r0 : r1;
            refs.push_back({a->id, b->id, trigger, m, perPoint ? p : -1, swapped, a, b});
            if (!perPoint) break;
        }
    }
    std::sort(refs.begin(), refs.end());

    std::vector<ContactPair> now;
    for (std::size_t i = 0; i < refs.size();) {
        std::size_t j = i;
        while (j < refs.size() && refs[j].SameKey(refs[i])) ++j;
        ContactPair pair;
        pair.idA = refs[i].idA;
        pair.idB = refs[i].idB;
        pair.trigger = refs[i].trigger;
        pair.a = refs[i].a->ref;
        pair.b = refs[i].b->ref;
        pair.ra = refs[i].a;
        pair.rb = refs[i].b;
        now.push_back(std::move(pair));
        const bool isNew = !std::binary_search(pairs.begin(), pairs.end(), now.back());
        if (isNew && !refs[i].trigger) {
            // Only a contact that has just begun needs its points.
            ContactEvent e{ContactKind::CollisionEnter, refs[i].a->ref, refs[i].b->ref, {}, {}, {}};
            for (std::size_t k = i; k < j; ++k) {
                const btPersistentManifold* man =
                    dispatcher.getManifoldByIndexInternal(refs[k].manifold);
                const int first = refs[k].point < 0 ? 0 : refs[k].point;
                const int last = refs[k].point < 0 ? man->getNumContacts() : first + 1;
                for (int p = first; p < last; ++p) {
                    const btManifoldPoint& pt = man->getContactPoint(p);
                    if (pt.getDistance() > kContactSkin) continue;
                    // The simulation's normal points from its second object toward its first.
                    const Vec3 n = FromBt(pt.m_normalWorldOnB) * (refs[k].swapped ? -1.0f : 1.0f);
                    const Vec3 point =
                        (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) *
                        0.5f;
                    e.points.push_back({point, n, pt.getDistance()});
                }
            }
            std::stable_sort(e.points.begin(), e.points.end(),
                             [](const ContactPoint& x, const ContactPoint& y) {
                                 return x.separation < y.separation;
                             });
            if (refs[i].a->owner) e.velocityA = refs[i].a->owner->preStepVelocity;
            if (refs[i].b->owner) e.velocityB = refs[i].b->owner->preStepVelocity;
            events.push_back(std::move(e));
        } else if (isNew) {
            events.push_back(
                {ContactKind::TriggerEnter, refs[i].a->ref, refs[i].b->ref, {}, {}, {}});
        }
        i = j;
    }
    // Of the last step's pairs, those whose both sides were at rest all step stand as they
    // stood (kept in place, in order); of the others, a trigger overlap that is not in the new
    // list has ended.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        ContactPair& old = pairs[k];
        if (QuietCollider(old.ra) && QuietCollider(old.rb)) {
            if (kept != k) pairs[kept] = std::move(old);
            ++kept;
        } else if (old.trigger && !std::binary_search(now.begin(), now.end(), old)) {
            events.push_back({ContactKind::TriggerExit, old.a, old.b, {}, {}, {}});
        }
    }
    pairs.resize(kept);
    if (!now.empty()) {
        pairs.insert(pairs.end(), std::make_move_iterator(now.begin()),
                     std::make_move_iterator(now.end()));
        std::inplace_merge(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(kept),
                           pairs.end());
    }
}

void PhysicsWorld::Impl::ForgetPairsOf(std::uint64_t id) {
    for (const ContactPair& p : pairs)
        if ((p.idA == id || p.idB == id) && p.trigger)
            events.push_back({ContactKind::TriggerExit, p.a, p.b, {}, {}, {}});
    std::erase_if(pairs, [id](const ContactPair& p) { return p.idA == id || p.idB == id; });
}

void PhysicsWorld::Impl::Dispatch() {
    if (dispatching) return;  // a listener's change queued more; the running loop takes them
    dispatching = true;
    while (!events.empty()) {
        ContactEvent e = std::move(events.front());
        events.pop_front();
        Deliver(e);
    }
    dispatching = false;
}

void PhysicsWorld::Impl::Deliver(const ContactEvent& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    // An enter whose collider left the world before its turn is no longer true.
    if (e.kind != ContactKind::TriggerExit && (!a->_record || !b->_record)) return;

    auto side = [&](const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, bool first) {
        Collider* self = selfRef.Get();
        if (!self) return;
        std::vector<Ref<Component>> listeners;
        CollectListeners(self->gameObject(), listenerTypes, listeners);
        Rigidbody* selfBody = self->attachedRigidbody();
        if (selfBody && &selfBody->gameObject() != &self->gameObject())
            CollectListeners(selfBody->gameObject(), listenerTypes, listeners);
        for (const Ref<Component>& ref : listeners) {
            Component* c = ref.Get();
            Collider* other = otherRef.Get();
            self = selfRef.Get();
            if (!other || !self) return;
            if (!c || c->IsDestroying() || !c->gameObject().activeInHierarchy()) continue;
            auto* listener = dynamic_cast<ContactListener*>(c);
            switch (e.kind) {
                case ContactKind::TriggerEnter:
                    listener->OnTriggerEnter(*other);
                    break;
                case ContactKind::TriggerExit:
                    listener->OnTriggerExit(*other);
                    break;
                case ContactKind::CollisionEnter: {
                    Collision col;
                    col.collider = other;
                    col.rigidbody = other->attachedRigidbody();
                    col.gameObject =
                        col.rigidbody ? &col.rigidbody->gameObject() : &other->gameObject();
                    col.thisCollider = self;
                    col.contacts = e.points;
                    if (!first)
                        for (ContactPoint& p : col.contacts) p.normal = -p.normal;
                    col.relativeVelocity =
                        first ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                    listener->OnCollisionEnter(col);
                    break;
                }
            }
        }
    };
    side(e.a, e.b, true);
    side(e.b, e.a, false);
}

}  // namespace tether
