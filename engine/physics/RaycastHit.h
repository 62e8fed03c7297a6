// What a ray cast found: the point, the surface normal there, the distance along the ray and
// the collider; and the wired event that passes such a hit to level-data listeners.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"

namespace tether {

class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    /// World point where the ray met the surface.
    Vec3 point{0.0f};
    /// Unit surface normal at the point, facing the ray's origin side.
    Vec3 normal{0.0f};
    /// Distance from the ray's origin to the point (world units).
    float distance = 0.0f;
    /// The collider hit; null once it has been destroyed.
    Ref<Collider> collider;

    /// The scene object of the collider, or null.
    GameObject* gameObject() const;
    /// The transform of the collider's object, or null.
    Transform* transform() const;
    /// The rigid body the collider belongs to, or null when it is static.
    Rigidbody* rigidbody() const;
};

using RaycastHitEvent = WiredEvent<RaycastHit>;

}  // namespace tether
