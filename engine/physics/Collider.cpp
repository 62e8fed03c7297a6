// Collider base: joins and leaves the physics world with its enabled state.
#include "engine/physics/Collider.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderGeometry.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace tether {

// Passes the collider's lifetime and edits on to the physics world. Enabling registers it, which
// sets _world and _record; disabling or destroying it clears both again. Setters go through
// ShapeChanged, while direct field writes mark poses as stale.
TETHER_COMPONENT(Collider, Component) {
    TETHER_FIELD_AS("isTrigger", _isTrigger);
    TETHER_FIELD_AS("center", _center);
}

Collider::~Collider() {
    // Its object is half gone by now: nobody may be told about it.
    if (_world) _world->RemoveCollider(*this, false);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (_center == center) return;
    _center = center;
    ShapeChanged();
}

Bounds Collider::bounds() const {
    return physics_detail::WorldBounds(*this);
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    return physics_detail::ClosestPoint(*this, point);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The climb starts at the collider's own object. A disabled body is passed over, so an enabled
    // one higher up can still claim the collider.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(engine())) world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::OnFieldsChanged() {
    if (!_record) return;
    _record->poseStale = true;
    // The owning body is marked too, because this collider's offset is part of its compound.
    if (_record->owner) _record->owner->poseStale = true;
}

void Collider::ShapeChanged() {
    // While the collider is disabled there is no world to tell, and the field just keeps its new
    // value.
    if (_world) _world->ColliderChanged(*this);
}

}  // namespace tether
