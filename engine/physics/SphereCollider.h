// A sphere collider; its radius may change while the game runs (sensing spheres grow and shrink).
#pragma once

#include "engine/physics/Collider.h"

namespace tether {

class SphereCollider : public Collider {
public:
    /// Radius before the object's scale (the largest axis of the scale applies).
    float radius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    TETHER_BINDING(SphereCollider);

private:
    float _radius = 0.5f;
};

}  // namespace tether
