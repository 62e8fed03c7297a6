/*
 * Replaces the collision algorithm used for sphere-box pairs. Install registers two creators with
 * the dispatcher, one for each order of the shapes. A creator passes a pair to the configuration's
 * own function when both objects respond to contact, and otherwise builds an algorithm holding one
 * manifold. On each pass that algorithm empties the manifold and adds a point if the measured
 * distance is zero or less.
 */
#include "engine/physics/detail/TriggerOverlap.h"

#include <new>

namespace tether::physics_detail {

namespace {

bool Responds(const btCollisionObjectWrapper* w) {
    return w->getCollisionObject()->hasContactResponse();
}

// One point while the sphere and the box overlap, none otherwise.
class SphereBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                       const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                       bool swapped)
        : btActivatingCollisionAlgorithm(ci, a, b), _swapped(swapped) {
        // Held until the destructor gives it back to the same dispatcher, so processCollision can
        // use it unchecked.
        _manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    }
    ~SphereBoxAlgorithm() override {
        if (_manifold) m_dispatcher->releaseManifold(_manifold);
    }
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        const btCollisionObjectWrapper* sphereWrap = _swapped ? b : a;
        const btCollisionObjectWrapper* boxWrap = _swapped ? a : b;
        const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        out->setPersistentManifold(_manifold);
        // Manifolds keep their points between passes, so each pass starts empty and leaves at most
        // one point.
        _manifold->clearManifold();
        btVector3 normal, onBox;
        const btScalar d = TriggerOverlap::SphereBoxDistance(
            sphereWrap->getWorldTransform().getOrigin(), sphere->getRadius(),
            boxWrap->getWorldTransform(), box->getImplicitShapeDimensions(), box->getMargin(),
            normal, onBox);
        if (d <= 0) {
            // The result object orders the two sides itself: the normal points toward its
            // first object, the point lies on its second.
            if (_swapped)
                out->addContactPoint(-normal, onBox + normal * d, d);
            else
                out->addContactPoint(normal, onBox, d);
        }
        out->refreshContactPoints();
    }
    // A fraction of 1 means the whole step: this pair does not cut a motion short.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_manifold) manifolds.push_back(_manifold);
    }

private:
    btPersistentManifold* _manifold = nullptr;
    bool _swapped;
};

}  // namespace

btScalar TriggerOverlap::SphereBoxDistance(const btVector3& centre, btScalar radius,
                                           const btTransform& box, const btVector3& inner,
                                           btScalar margin, btVector3& normal,
                                           btVector3& onBox) {
    const btVector3 local = box.invXform(centre);
    // Clamping the centre to the inner box gives the nearest point, which is the centre itself
    // when it lies inside.
    btVector3 nearest = local;
    nearest.setMax(-inner);
    nearest.setMin(inner);
    btVector3 away = local - nearest;
    btScalar length = away.length();
    btScalar d = length - radius - margin;
    // Also catches a centre exactly on a face, where the division by length below would have no
    // direction to give.
    if (length <= SIMD_EPSILON) {
        // The centre is inside the inner box: out through the nearest face.
        const btVector3 room = inner - local.absolute();
        int axis = room.x() < room.y() ? (room.x() < room.z() ? 0 : 2) : (room.y() < room.z() ? 1 : 2);
        away = btVector3(0, 0, 0);
        away[axis] = local[axis] < 0 ? btScalar(-1) : btScalar(1);
        nearest[axis] = inner[axis] * away[axis];
        length = 1;
        // With inner (1, 1, 1), margin 0.04, radius 0.5 and local centre (0.8, 0, 0), the least
        // room is 0.2 on x, so d = -0.2 - 0.5 - 0.04 = -0.74 and the point on the box is at x =
        // 1.04.
        d = -room[axis] - radius - margin;
    }
    const btVector3 n = away / length;
    normal = box.getBasis() * n;
    onBox = box * (nearest + n * margin);
    return d;
}

btCollisionAlgorithm* TriggerOverlap::Create::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    // Decided once, when the algorithm is created; an existing algorithm does not look at the
    // response flags again.
    if (Responds(a) && Responds(b)) return general->CreateCollisionAlgorithm(ci, a, b);
    const bool swapped = a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    // The memory comes from the dispatcher, which also frees it, hence the placement new.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxAlgorithm));
    return new (memory) SphereBoxAlgorithm(ci, a, b, swapped);
}

void TriggerOverlap::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    _sphereBox.general =
        config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    _boxSphere.general =
        config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE);
    // The dispatcher keeps these pointers, so this object must outlive its use of them, as must
    // the configuration that supplied the general functions.
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_boxSphere);
}

}  // namespace tether::physics_detail
