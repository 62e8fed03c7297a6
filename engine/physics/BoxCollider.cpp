// Box collider: its size, settable from level data.
#include "engine/physics/BoxCollider.h"

namespace tether {

TETHER_REGISTER_COMPONENT(BoxCollider, Collider)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const Vec3& size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

}  // namespace tether
