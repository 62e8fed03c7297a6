// The interface a component implements to hear about triggers and collisions of its object.
// Components inherit it beside Component; the physics world finds them on the objects involved.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace tether {

class ContactListener {
public:
    virtual ~ContactListener() = default;
    /// `other` began to overlap a trigger of this object, or this object entered `other` (a
    /// trigger).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// The overlap with `other` ended (moved apart, disabled, deactivated or destroyed).
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// A contact between solid colliders of this object and another began.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

}  // namespace tether
