// An axis-aligned box in world space: what a collider occupies, as centre and half-extents.
#pragma once

#include "engine/math/MathUtil.h"

namespace tether {

struct Bounds {
    Vec3 center{0.0f};
    /// Half the size on each axis.
    Vec3 extents{0.0f};

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y &&
               p.z <= hi.z;
    }
    /// The smallest box holding both.
    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace tether
