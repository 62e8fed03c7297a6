// Capsule collider: radius, height and axis, settable from level data.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace tether {

TETHER_REGISTER_COMPONENT(CapsuleCollider, Collider)

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    radius = std::max(0.0f, radius);
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::max(0.0f, height);
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    axis = std::clamp(axis, 0, 2);
    if (_direction == axis) return;
    _direction = axis;
    ShapeChanged();
}

}  // namespace tether
