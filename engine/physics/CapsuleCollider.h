// A capsule collider: a cylinder with hemispherical ends along one local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace tether {

class CapsuleCollider : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius);
    /// Full height from tip to tip, ends included (never less than twice the radius in effect).
    float height() const { return _height; }
    void SetHeight(float height);
    /// Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return _direction; }
    void SetDirection(int axis);

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    TETHER_BINDING(CapsuleCollider);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace tether
