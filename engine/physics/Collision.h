// A contact that has just begun between two solid colliders, as seen from one side of it.
#pragma once

#include "engine/math/MathUtil.h"

#include <vector>

namespace tether {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    /// World point of the contact.
    Vec3 point{0.0f};
    /// Unit normal pointing from the other collider toward this side's collider.
    Vec3 normal{0.0f};
    /// Signed distance between the surfaces (negative when they overlap), world units.
    float separation = 0.0f;
};

/// Pointers are valid for the duration of the callback that receives the collision.
struct Collision {
    /// The other side's scene object: that of its rigid body, or of the collider when static.
    GameObject* gameObject = nullptr;
    /// The other side's collider.
    Collider* collider = nullptr;
    /// The other side's rigid body, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// This side's collider.
    Collider* thisCollider = nullptr;
    /// Contact points, deepest first; never empty.
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side relative to this one just before the contact (m/s).
    Vec3 relativeVelocity{0.0f};

    /// The first contact's point and normal.
    Vec3 point() const { return contacts.empty() ? Vec3(0.0f) : contacts.front().point; }
    Vec3 normal() const { return contacts.empty() ? Vec3(0.0f) : contacts.front().normal; }
};

}  // namespace tether
