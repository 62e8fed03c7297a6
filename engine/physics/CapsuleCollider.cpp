// Capsule collider: radius, height and axis, settable from level data.
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Reflect.h"

#include <algorithm>

namespace tether {

TETHER_COMPONENT(CapsuleCollider, Collider) {
    TETHER_FIELD_AS_RANGE("radius", _radius, 0.001, 1000);
    TETHER_FIELD_AS_RANGE("height", _height, 0, 1000);
    TETHER_FIELD_AS("direction", _direction);
}

void CapsuleCollider::SetRadius(float radius) {
    // Clamped before the comparison, so passing -1 to a capsule already at 0 triggers no rebuild.
    // With 0.0f as the first argument, NaN also comes out as 0.
    radius = std::max(0.0f, radius);
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // Not raised to twice the radius here: with radius 0.5, a height of 0.2 is stored as 0.2.
    height = std::max(0.0f, height);
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // 5 becomes 2 (z) and -1 becomes 0 (x).
    axis = std::clamp(axis, 0, 2);
    if (_direction == axis) return;
    _direction = axis;
    ShapeChanged();
}

}  // namespace tether
