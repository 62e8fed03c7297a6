// Base of every collider: the shape's offset, the trigger flag, world bounds, and the rigid
// body it belongs to (the nearest ancestor's, so child colliders form one compound body).
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace tether {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps and never pushes anything.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in the object's local space.
    const Vec3& center() const { return _center; }
    void SetCenter(const Vec3& center);

    /// The world-space box the collider occupies (centre and half-extents).
    Bounds bounds() const;
    /// The rigid body on this object or its nearest ancestor that has one; null when static.
    Rigidbody* attachedRigidbody() const;
    /// The closest point of the shape to `point` (the point itself when inside), world space.
    Vec3 ClosestPoint(const Vec3& point) const;

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    /// Level data or an animation wrote fields directly (the centre may have moved): its pose
    /// is compared again at the next sync.
    void OnFieldsChanged() override;

    TETHER_BINDING(Collider);

protected:
    /// Tells the world the shape changed; it is rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    Vec3 _center{0.0f};
    PhysicsWorld* _world = nullptr;
    physics_detail::ColliderRecord* _record = nullptr;
};

}  // namespace tether
