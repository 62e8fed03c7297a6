// Ray casts and sphere overlaps against the world's colliders, filtered per collider by layer
// and trigger flag, and the debug drawing of colliders and rays.
#include "engine/core/DebugDraw.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/detail/ColliderGeometry.h"
#include "engine/physics/detail/RayShapes.h"
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tether {

using namespace physics_detail;

namespace {
// Rays are cut here: further than any level reaches, near enough for float precision.
constexpr float kMaxRayLength = 1.0e5f;
// A miss is drawn no longer than this, though the search itself may run to kMaxRayLength: a missed
// ray of 5000 is searched in full and drawn 100 long.
constexpr float kDrawnMissLength = 100.0f;
const Color kRayMiss{0.2f, 0.9f, 0.3f, 1};
const Color kRayHit{1.0f, 0.25f, 0.2f, 1};
const Color kStatic{0.6f, 0.6f, 0.65f, 1};
const Color kDynamic{0.3f, 1.0f, 0.4f, 1};
const Color kKinematic{1.0f, 0.85f, 0.2f, 1};
const Color kTrigger{0.3f, 0.8f, 1.0f, 1};
// Up to this many simulated bodies (the player, the ball, a few crates), testing each one's
// bounds costs less than searching the tree of every object, which in a big fight holds
// hundreds of driven enemies and their zones.
constexpr std::size_t kFewDynamicBodies = 24;

// Applied to each collider, not each body, so a body with parts on several layers can be hit in
// some and missed in others. The layer is read from the game object at the time of the query
// rather than from the record's copy.
bool Accepts(const ColliderRecord& r, LayerMask mask, bool hitTriggers) {
    if (r.degenerate || (r.trigger && !hitTriggers)) return false;
    return mask.Contains(r.collider->gameObject().layer());
}

/// The nearest accepted collider along a ray, from the broadphase's candidates.
struct NearestRay : btBroadphaseRayCallback {
    const PhysicsWorld::Impl* impl;
    btVector3 from, dir;
    btScalar length;
    LayerMask mask;
    bool hitTriggers;
    ColliderRecord* best = nullptr;
    // Distance along dir, which must be of unit length. It starts at the ray's full length, so
    // anything past the end is refused, and shrinks with each nearer hit.
    btScalar bestT;
    btVector3 normal{0, 0, 0};

    // Fills in the fields of the base class that the broadphase's ray search reads; they must be
    // set before the callback is handed over.
    NearestRay(const PhysicsWorld::Impl* i, const btVector3& f, const btVector3& d, btScalar len,
               LayerMask m, bool t)
        : impl(i), from(f), dir(d), length(len), mask(m), hitTriggers(t), bestT(len) {
        for (int k = 0; k < 3; ++k) {
            // A zero component gets a huge inverse instead of a division by zero. Direction (0,
            // -1, 0) gives inverses (large, -1, large) and signs (0, 1, 0).
            m_rayDirectionInverse[k] = d[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0;
        }
        m_lambda_max = len;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectInfo info = InfoOf(o);
        // The collider is looked at first because a trigger riding on a body has both fields set;
        // taking the body branch for it would test the body's solids at the trigger's pose.
        if (info.collider) {
            Test(*info.collider, o->getWorldTransform(), o);
        } else if (info.body) {
            const btTransform& pose = o->getWorldTransform();
            const BodyRecord& b = *info.body;
            // RebuildBody adds the compound's children in the order of solids, so one index serves
            // both. Without a compound the single solid sits at the body's origin and the body's
            // pose is its own.
            for (std::size_t i = 0; i < b.solids.size(); ++i)
                Test(*b.solids[i],
                     b.compound ? pose * b.compound->getChildTransform(static_cast<int>(i)) : pose,
                     o);
        }
        // Goes on after a hit, since a later candidate may still be nearer.
        return true;
    }

    // Moves the ray into the shape's own frame and keeps the hit if it is no further than the best
    // so far. The pose only turns and shifts, so a distance found there holds in the world too.
    void Test(ColliderRecord& r, const btTransform& pose, const btCollisionObject* o) {
        if (!Accepts(r, mask, hitTriggers)) return;
        const btTransform inv = pose.inverse();
        // The transpose of a rotation is its inverse. The direction is only turned, while the
        // start point is also shifted.
        const btVector3 lo = inv(from), ld = pose.getBasis().transpose() * dir;
        btScalar t = 0;
        btVector3 n(0, 0, 0);
        bool found = false;
        switch (r.shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                found = RayBox(lo, ld,
                               static_cast<btBoxShape&>(*r.shape).getHalfExtentsWithMargin(), t, n);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                found = RaySphere(lo, ld, btVector3(0, 0, 0),
                                  static_cast<btSphereShape&>(*r.shape).getRadius(), t);
                // The sphere is centred on the local origin, so the hit point itself gives the
                // direction of the normal.
                if (found) n = (lo + ld * t).normalized();
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto& cap = static_cast<btCapsuleShape&>(*r.shape);
                found =
                    RayCapsule(lo, ld, cap.getUpAxis(), cap.getRadius(), cap.getHalfHeight(), t, n);
                break;
            }
            default: {
                // Triangle meshes go through the simulation's own ray test.
                btCollisionWorld::ClosestRayResultCallback cb(from, from + dir * bestT);
                btCollisionWorld::rayTestSingle(
                    btTransform(btQuaternion::getIdentity(), from),
                    btTransform(btQuaternion::getIdentity(), from + dir * bestT),
                    const_cast<btCollisionObject*>(o), r.shape.get(), pose, cb);
                if (cb.hasHit()) {
                    found = true;
                    t = cb.m_closestHitFraction * bestT;
                    best = &r;
                    bestT = t;
                    normal = cb.m_hitNormalWorld;
                }
                // Leaves before the shared ending below, which would turn a normal that is already
                // in world space a second time.
                return;
            }
        }
        // A hit at exactly bestT is kept, so one right at the end of the ray counts; between equal
        // distances the later candidate wins.
        if (!found || t > bestT) return;
        best = &r;
        bestT = t;
        normal = pose.getBasis() * n;
    }
};

// Only collects objects whose bounds meet the box; the exact tests run once the search is over. A
// body comes in as one object however many solids it has.
struct Gather : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

/// The candidates the simulation moves (triggers riding on a body are kinematic objects).
struct GatherDynamic : btBroadphaseAabbCallback {
    std::vector<const BodyRecord*> bodies;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Skips this candidate but carries on with the search.
        if (o->isStaticOrKinematicObject()) return true;
        if (const BodyRecord* b = InfoOf(o).body) bodies.push_back(b);
        return true;
    }
};

/// Whether any candidate is an object the simulation moves (triggers riding on a body are
/// kinematic objects).
struct AnyDynamic : btBroadphaseAabbCallback {
    bool found = false;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o->isStaticOrKinematicObject()) found = true;
        // Asks for the search to stop once one is found. The flag is never cleared, so further
        // candidates would not change the answer.
        return !found;
    }
};

// Each corner's number spells its signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
// 101) is at +x, -y, +z.
void DrawBox(DebugDraw& draw, const ColliderFrame& f, const Vec3& h, const Color& c) {
    Vec3 p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = f.origin +
               f.rotation * Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    // An edge joins two corners that differ in one bit and is drawn from the one where that bit is
    // clear. Corner 0 starts three edges and corner 7 none, so the 12 edges are drawn once each.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) draw.DrawLine(p[i], p[i | bit], c);
}
}  // namespace

// Writes to hit only when something is struck; on a miss or a refused ray the caller's struct is
// left as it was.
bool PhysicsWorld::Impl::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                                 float maxDistance, LayerMask mask, bool hitTriggers) {
    if (needsSync) Sync();
    const Vec3 dir = math::Normalized(direction);
    // Written as a negated comparison so that a NaN distance is refused along with negative ones.
    // Zero passes, and an infinite distance is cut to kMaxRayLength on the next line.
    if (math::IsApproxZero(dir) || !(maxDistance >= 0.0f)) return false;
    const float length = std::min(maxDistance, kMaxRayLength);
    const Vec3 end = origin + dir * length;
    NearestRay cb(this, ToBt(origin), ToBt(dir), length, mask, hitTriggers);
    broadphase.rayTest(ToBt(origin), ToBt(end), cb);
    DebugDraw& draw = engine->debugDraw();
    if (!cb.best) {
        if (draw.enabled())
            draw.DrawLine(origin, origin + dir * std::min(length, kDrawnMissLength), kRayMiss);
        return false;
    }
    // The direction was normalised above, so the ray parameter is the distance itself.
    hit.distance = cb.bestT;
    hit.point = origin + dir * hit.distance;
    Vec3 n = math::Normalized(FromBt(cb.normal));
    if (glm::dot(n, dir) > 0.0f) n = -n;  // the back of a mesh triangle faces away from the ray
    hit.normal = n;
    hit.collider = cb.best->ref;
    if (draw.enabled()) {
        draw.DrawLine(origin, hit.point, kRayHit);
        draw.DrawRay(hit.point, hit.normal * 0.3f, kRayHit);
    }
    return true;
}

namespace {
/// Collects the colliders that touch a sphere and writes them out in a stable order: the
/// order in which they joined the world.
struct Touching {
    Vec3 centre;
    float radius;
    LayerMask mask;
    bool hitTriggers;
    std::vector<ColliderRecord*> found;
    // The exact test behind the coarse search by bounds. With radius 2, a closest point at offset
    // (1, 1, 1) gives 3 <= 4 and touches; one at (1.5, 1.5, 0) gives 4.5 and does not, though it
    // lies inside the sphere's bounding cube.
    void Consider(ColliderRecord* rec) {
        if (!Accepts(*rec, mask, hitTriggers)) return;
        const Vec3 q = ClosestPoint(*rec->collider, centre);
        if (glm::dot(q - centre, q - centre) <= radius * radius) found.push_back(rec);
    }
    void ConsiderSolidsOf(const BodyRecord& b) {
        for (ColliderRecord* s : b.solids) Consider(s);
    }
    int Write(std::span<Ref<Collider>> results, DebugDraw& draw) {
        // Sorted before the cut to the caller's room, so which colliders are kept is stable as
        // well. They are the ones with the lowest ids, not the nearest: with 5 found and 3 slots,
        // the first three to join are written.
        std::sort(found.begin(), found.end(),
                  [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
        const std::size_t n = std::min(found.size(), results.size());
        // Slots past the returned count keep whatever they held before.
        for (std::size_t i = 0; i < n; ++i) results[i] = found[i]->ref;
        if (draw.enabled()) draw.DrawWireSphere(centre, radius, n ? kRayHit : kRayMiss);
        return static_cast<int>(n);
    }
};
}  // namespace

int PhysicsWorld::Impl::OverlapSphere(const Vec3& centre, float radius,
                                      std::span<Ref<Collider>> results, LayerMask mask,
                                      bool hitTriggers) {
    if (needsSync) Sync();
    // Refuses a negative or NaN radius; a radius of zero asks about a single point. With no room
    // for results it returns before searching or drawing anything.
    if (!(radius >= 0.0f) || results.empty()) return 0;
    Gather cb;
    const btVector3 r(radius, radius, radius);
    // The cube around the sphere takes in more than the sphere does, so it misses nothing and
    // Consider removes the excess.
    broadphase.aabbTest(ToBt(centre) - r, ToBt(centre) + r, cb);
    Touching touching{centre, radius, mask, hitTriggers, {}};
    for (const btCollisionObject* o : cb.objects) {
        const ObjectInfo info = InfoOf(o);
        if (info.collider)
            touching.Consider(info.collider);
        else if (info.body)
            touching.ConsiderSolidsOf(*info.body);
    }
    return touching.Write(results, engine->debugDraw());
}

// Like OverlapSphere, but only for the solids of bodies the simulation moves. Many such bodies are
// searched for through the broadphase, few are checked straight from dynamicBodies; either way
// Consider makes the final choice.
int PhysicsWorld::Impl::OverlapSphereDynamic(const Vec3& centre, float radius,
                                             std::span<Ref<Collider>> results, LayerMask mask) {
    // Must come before dynamicBodies is used, as Sync is what rebuilds that list after bodies are
    // added, rebuilt or switched.
    if (needsSync) Sync();
    if (!(radius >= 0.0f) || results.empty()) return 0;
    const btVector3 r(radius, radius, radius);
    const btVector3 lo = ToBt(centre) - r, hi = ToBt(centre) + r;
    Touching touching{centre, radius, mask, false, {}};
    if (dynamicBodies.size() > kFewDynamicBodies) {
        GatherDynamic cb;
        broadphase.aabbTest(lo, hi, cb);
        for (const BodyRecord* b : cb.bodies) touching.ConsiderSolidsOf(*b);
    } else {
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        for (const BodyRecord* b : dynamicBodies) {
            const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
            // The held bounds may be wider than the shape, which can only add candidates for the
            // exact test.
            if (proxy && Intersect(PartitionedBroadphase::HeldBounds(*proxy), box))
                touching.ConsiderSolidsOf(*b);
        }
    }
    return touching.Write(results, engine->debugDraw());
}

// A coarse answer from bounds alone, with no layer mask and no exact test. With radius 1, a body
// whose bounds begin at offset (0.9, 0.9, 0) is reported although it is about 1.27 away, so
// OverlapSphereDynamic may find nothing where this returns true.
bool PhysicsWorld::Impl::DynamicBodyNear(const Vec3& centre, float radius) {
    if (needsSync) Sync();
    if (!(radius >= 0.0f)) return false;
    const btVector3 r(radius, radius, radius);
    const btVector3 lo = ToBt(centre) - r, hi = ToBt(centre) + r;
    if (dynamicBodies.size() > kFewDynamicBodies) {
        AnyDynamic cb;
        broadphase.aabbTest(lo, hi, cb);
        return cb.found;
    }
    // The bounds the tree search would meet them by, tested one by one.
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (const BodyRecord* b : dynamicBodies) {
        const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
        if (proxy && Intersect(PartitionedBroadphase::HeldBounds(*proxy), box)) return true;
    }
    return false;
}

// Does not sync first: role and degenerate flag are those of the last sync, while the kind of
// shape is asked of the collider itself.
void PhysicsWorld::Impl::DrawColliders(DebugDraw& draw) const {
    for (const auto& r : colliders) {
        if (r->degenerate) continue;
        const Collider& c = *r->collider;
        // The order matters: a trigger keeps its colour even when it rides on a body, and a
        // missing owner is ruled out before its kinematic flag is read.
        const Color colour = r->trigger            ? kTrigger
                             : !r->owner           ? kStatic
                             : r->owner->kinematic ? kKinematic
                                                   : kDynamic;
        const ColliderFrame f = FrameOf(c);
        switch (c.shape()) {
            case ColliderShape::Box:
                DrawBox(draw, f, ScaledBoxHalfExtents(c, f.scale), colour);
                break;
            case ColliderShape::Sphere:
                draw.DrawWireSphere(f.origin, ScaledSphereRadius(c, f.scale), colour);
                break;
            case ColliderShape::Capsule: {
                float radius = 0, half = 0;
                ScaledCapsule(c, f.scale, radius, half);
                Vec3 axis(0.0f);
                // The direction is used as an index into the vector, so it is held to 0, 1 or 2.
                axis[std::clamp(static_cast<const CapsuleCollider&>(c).direction(), 0, 2)] = 1.0f;
                const Vec3 a = f.rotation * axis;
                // These are the centres of the two round ends, each half away from the middle
                // along the axis.
                const Vec3 top = f.origin + a * half, bottom = f.origin - a * half;
                draw.DrawWireSphere(top, radius, colour);
                draw.DrawWireSphere(bottom, radius, colour);
                // Shifting the axis components round gives the two directions across it: for axis
                // (0, 1, 0) they are (1, 0, 0) and (0, 0, 1). The four side lines run at plus and
                // minus each.
                const Vec3 side1 = f.rotation * Vec3(axis.y, axis.z, axis.x) * radius;
                const Vec3 side2 = f.rotation * Vec3(axis.z, axis.x, axis.y) * radius;
                for (const Vec3& s : {side1, -side1, side2, -side2})
                    draw.DrawLine(top + s, bottom + s, colour);
                break;
            }
            case ColliderShape::Mesh: {
                const auto& m = static_cast<const MeshCollider&>(c);
                const auto& v = m.vertices();
                const auto& idx = m.triangles();
                // Vertices go through the object's transform one by one, centre offset included,
                // instead of through the frame and a scaled size as the other shapes do.
                const Transform& t = c.transform();
                for (std::size_t i = 0; i < m.TriangleCount(); ++i) {
                    // Three indices make a triangle: triangle 2 reads entries 6, 7 and 8. An edge
                    // shared by two triangles is drawn twice.
                    const Vec3 p0 = t.TransformPoint(c.center() + v[idx[i * 3]]);
                    const Vec3 p1 = t.TransformPoint(c.center() + v[idx[i * 3 + 1]]);
                    const Vec3 p2 = t.TransformPoint(c.center() + v[idx[i * 3 + 2]]);
                    draw.DrawLine(p0, p1, colour);
                    draw.DrawLine(p1, p2, colour);
                    draw.DrawLine(p2, p0, colour);
                }
                break;
            }
        }
    }
}

}  // namespace tether
