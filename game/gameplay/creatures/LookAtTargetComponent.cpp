// Look-at rotation about the vertical, eased by a fixed share per frame.
#include "game/gameplay/creatures/LookAtTargetComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"

namespace tether::game {

// Turns an object toward a point chosen anew each frame. Start settles the first transform target,
// the two update methods replace it or lay a fixed point over it, and Update eases the rotation
// and hands it to a transform or a rigid body. Presence flags are kept beside the references and
// must change together with them.
TETHER_COMPONENT(LookAtTargetComponent, Component) {
    TETHER_FIELD(_lookupStrategy);
    TETHER_FIELD(_targetReference);
    TETHER_FIELD(_targetTag);
    TETHER_FIELD(_rotationSpeed);
    TETHER_FIELD(_owner);
    TETHER_OP(UpdateTarget);
    TETHER_OP(UpdateTargetPosition);
}

void LookAtTargetComponent::Awake() {
    _rigidbody = gameObject().GetComponentInParent<Rigidbody>();
}

void LookAtTargetComponent::Start() {
    // In Reference mode this overwrites a target given through UpdateTarget before the start; in
    // Tag mode that target survives when the tag finds nothing.
    if (_lookupStrategy == LookupStrategy::Reference) {
        _target = _targetReference;
    } else if (GameObject* tagged = scene().FindWithTag(_targetTag)) {
        _target = &tagged->transform();
    }
    _isTargetPresent = static_cast<bool>(_target);
    _isOwnerPresent = static_cast<bool>(_owner);
}

void LookAtTargetComponent::UpdateTarget(Transform* reference) {
    _target = reference;
    _isTargetPresent = reference != nullptr;
}

void LookAtTargetComponent::UpdateTargetPosition(Vec3 position) {
    _targetPosition = position;
    _isTargetPositionPresent = !math::ApproxEqual(position, Vec3(0.0f));
}

void LookAtTargetComponent::Update() {
    Vec3 p(0.0f);
    Transform* target = _target.Get();
    if (_isTargetPresent && target) p = target->position();
    if (_isTargetPositionPresent) p = _targetPosition;
    // A target at the world origin reads as no target.
    if (math::ApproxEqual(p, Vec3(0.0f))) return;

    const Vec3 own = transform().position();
    const Vec3 d = math::Normalized(Vec3(p.x - own.x, 0.0f, p.z - own.z));
    const Quat wanted = math::LookRotation(d);
    // At a share of 0.1, a remaining turn of 90 degrees shrinks by roughly 9 this frame and 8 the
    // next.
    const Quat r = math::Nlerp(transform().rotation(), wanted, math::Clamp01(_rotationSpeed));

    Rigidbody* body = _rigidbody.Get();
    if (!body || body->isKinematic()) {
        // When an owner was set at the start but no longer resolves, nothing turns: there is no
        // fallback to this object.
        Transform* owner = _isOwnerPresent ? _owner.Get() : &transform();
        if (owner) owner->SetRotation(r);
    } else {
        body->MoveRotation(r);
    }
}

void LookAtTargetComponent::OnDestroy() {
    _target.Reset();
}

}  // namespace tether::game
