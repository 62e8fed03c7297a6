// The unit direction in the ground plane from one point to another; throws use it so that
// height differences never tilt them.
#pragma once

#include "engine/math/MathUtil.h"

namespace tether::game {

/// Unit vector from `origin` to `target` with the vertical part removed (zero when they
/// stand on one vertical line).
inline Vec3 HorizontalDirection(const Vec3& origin, const Vec3& target) {
    return math::Normalized(Vec3(target.x - origin.x, 0.0f, target.z - origin.z));
}

}  // namespace tether::game
