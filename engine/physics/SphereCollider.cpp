// Sphere collider: its radius, settable from level data and while the game runs.
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflect.h"

#include <algorithm>

namespace tether {

TETHER_COMPONENT(SphereCollider, Collider) {
    TETHER_FIELD_AS_RANGE("radius", _radius, 0, 1000);  // 0: a sensor that grows
}

void SphereCollider::SetRadius(float radius) {
    // A negative radius has no meaning; a collapsed sensing sphere is radius 0.
    radius = std::max(0.0f, radius);
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

}  // namespace tether
