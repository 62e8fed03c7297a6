// The ground-plane direction: the vertical difference is dropped before normalising.
#include "game/gameplay/utils/TransformExtensions.h"

namespace tether::game::TransformExtensions {

Vec3 DirectionTo(const Transform& origin, const Vec3& target) {
    const Vec3 from = origin.position();
    return math::Normalized(Vec3(target.x - from.x, 0.0f, target.z - from.z));
}

Vec3 DirectionTo(const Transform& origin, const Transform& target) {
    return DirectionTo(origin, target.position());
}

}  // namespace tether::game::TransformExtensions
