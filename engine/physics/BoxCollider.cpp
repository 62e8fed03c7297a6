// Box collider: its size, settable from level data.
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflect.h"

namespace tether {

TETHER_COMPONENT(BoxCollider, Collider) {
    TETHER_FIELD_AS_RANGE("size", _size, 0, 10000);
}

void BoxCollider::SetSize(const Vec3& size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

}  // namespace tether
