// Exact ray tests against boxes, spheres and capsules in the shape's own frame: the entry
// distance along a unit direction and the outward normal there. A ray starting inside finds
// nothing.
#pragma once

#include <LinearMath/btVector3.h>

namespace tether::physics_detail {

/// Box of half sizes h centred at the origin.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& t, btVector3& n);
/// Sphere of radius r centred at c.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t);
/// Capsule along axis `up` (0, 1, 2) with end centres at +-half.
bool RayCapsule(const btVector3& o, const btVector3& d, int up, btScalar r, btScalar half,
                btScalar& t, btVector3& n);

}  // namespace tether::physics_detail
