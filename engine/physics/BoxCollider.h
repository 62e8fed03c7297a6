// A box collider: a size on each local axis around the collider's centre.
#pragma once

#include "engine/physics/Collider.h"

namespace tether {

class BoxCollider : public Collider {
public:
    /// Full size on each local axis before the object's scale (world units).
    const Vec3& size() const { return _size; }
    void SetSize(const Vec3& size);

    ColliderShape shape() const override { return ColliderShape::Box; }
    TETHER_BINDING(BoxCollider);

private:
    Vec3 _size{1.0f};
};

}  // namespace tether
