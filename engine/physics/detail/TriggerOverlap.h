// Trigger pairs only ask whether two shapes overlap, never how to push them apart. A sphere
// against a box is answered directly (the box rounded by its margin, as the general convex
// test sees it) instead of by that general test, which costs several times more; pairs that
// take part in the simulation keep the general test.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace tether::physics_detail {

class TriggerOverlap {
public:
    /// Puts the direct test in `dispatcher` for sphere-box pairs, keeping the configuration's
    /// own test for those with a contact response on both sides.
    void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

    /// The overlap of a sphere (`radius`, centre `centre`) with a box of inner half extents
    /// `inner` rounded by `margin` at `box`: the distance between the two surfaces along the
    /// returned normal (pointing from the box toward the sphere), negative when they overlap.
    static btScalar SphereBoxDistance(const btVector3& centre, btScalar radius,
                                      const btTransform& box, const btVector3& inner,
                                      btScalar margin, btVector3& normal, btVector3& onBox);

private:
    struct Create : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* general = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };
    Create _sphereBox, _boxSphere;
};

}  // namespace tether::physics_detail
