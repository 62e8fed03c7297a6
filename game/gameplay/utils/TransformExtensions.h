// Horizontal direction helpers shared by the player, the ball and the bosses: heights are
// ignored so a throw or a dash always runs along the ground.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace tether::game::TransformExtensions {

/// Unit vector in the ground plane (y = 0) from `origin` to `target`; zero when the target
/// is straight above, below or on the origin.
Vec3 DirectionTo(const Transform& origin, const Vec3& target);
/// Same as the point form, toward the target's world position.
Vec3 DirectionTo(const Transform& origin, const Transform& target);

}  // namespace tether::game::TransformExtensions
