// Ray tests against the convex shapes, analytic so that a ray costs a few dozen operations.
#include "engine/physics/detail/RayShapes.h"

#include <LinearMath/btMinMax.h>

#include <algorithm>
#include <cmath>

namespace tether::physics_detail {

// Cuts the ray against the three pairs of faces and keeps the span [tMin, tMax] that lies between
// all of them. From (-3, 0, 0) along +x with half sizes of 1, the x faces give 2 and 4, so t is 2
// and the normal (-1, 0, 0).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar& t, btVector3& n) {
    btScalar tMin = 0, tMax = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it misses if it starts outside them,
        // otherwise they set no limit. This also avoids dividing by zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        const btScalar inv = 1 / d[i];
        btScalar t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
        // Going up the axis the ray enters by the low face, whose normal is -1; swapped distances
        // mean it goes down and enters by the high one.
        btScalar s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > tMin) {
            tMin = t0;
            axis = i;
            sign = s;
        }
        tMax = std::min(tMax, t1);
        // The span is empty when the ray leaves one pair of faces before entering another, or when
        // the box lies behind it and tMax is negative.
        if (tMin > tMax) return false;
    }
    // An origin exactly on a face ends here too, as its distance of 0 does not exceed tMin.
    if (axis < 0) return false;  // the origin is inside
    t = tMin;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Solves t*t + 2*b*t + q = 0, which holds only for a unit d. From (-3, 0, 0) along +x at a unit
// sphere in the origin, b is -3, q is 8 and disc is 1, so t is 2.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r,
               btScalar& t) {
    const btVector3 m = o - c;
    const btScalar b = m.dot(d), q = m.dot(m) - r * r;
    if (q <= 0) return false;  // inside
    const btScalar disc = b * b - q;
    // From outside, a positive b means the ray is heading away and both roots lie behind it.
    if (b > 0 || disc < 0) return false;
    t = -b - std::sqrt(disc);
    return true;
}

// Takes the nearest entry among the side and the two end spheres. On a miss t is still
// overwritten, with a huge value, so the result must be checked before t is used.
bool RayCapsule(const btVector3& o, const btVector3& d, int up, btScalar r, btScalar half,
                btScalar& t, btVector3& n) {
    btVector3 axis(0, 0, 0);
    axis[up] = 1;
    const btVector3 p = -axis * half, q = axis * half;
    {  // inside?
        const btScalar s = btClamped(o.dot(axis), -half, half);
        if ((o - axis * s).length2() <= r * r) return false;
    }
    bool found = false;
    btScalar best = BT_LARGE_FLOAT;
    // The side: the ray projected across the axis meets a circle of radius r.
    const btVector3 dp = d - axis * d.dot(axis), op = o - axis * o.dot(axis);
    const btScalar a = dp.dot(dp), b = op.dot(dp), c = op.dot(op) - r * r;
    // A ray along the axis has almost no sideways part, so a is near 0 and only the end spheres
    // can be hit.
    if (a > 1e-12f && b * b - a * c >= 0) {
        const btScalar ts = (-b - std::sqrt(b * b - a * c)) / a;
        const btScalar along = (o + d * ts).dot(axis);
        // Beyond the end centres the endless cylinder is not part of the capsule; the spheres
        // decide there.
        if (ts >= 0 && along >= -half && along <= half) {
            best = ts;
            found = true;
            const btVector3 at = o + d * ts;
            n = (at - axis * along).normalized();
        }
    }
    // An entry into the half of a sphere buried in the capsule comes later than the true entry, so
    // keeping the smallest distance discards it.
    for (const btVector3& end : {p, q}) {
        btScalar te;
        if (RaySphere(o, d, end, r, te) && te < best) {
            best = te;
            found = true;
            n = (o + d * te - end).normalized();
        }
    }
    t = best;
    return found;
}

}  // namespace tether::physics_detail
