// Every throw leaves at the same upward angle and speed, whatever the body was doing.
#include "game/gameplay/player/AddForceComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gameplay/utils/TransformExtensions.h"

namespace tether::game {

// Turns a direction into a single impulse scaled by _force: one overload relaunches this object's
// own body, cached in Awake, from rest, while the other adds to whatever velocity the target's
// body has.
TETHER_COMPONENT(AddForceComponent, Component) {
    TETHER_FIELD_RANGE(_force, -100000, 100000);  // N; negative pushes back
    TETHER_FIELD(_verticalDirection);
    TETHER_FIELD(_directionAdjusters);
    TETHER_OP_OF(AddImpulseTowards, void(GameObject*));
}

void AddForceComponent::Awake() {
    _rb = GetComponent<Rigidbody>();
}

void AddForceComponent::AddImpulseTowards(Vec3 direction) {
    for (const Ref<AbstractDirectionAdjuster>& adjuster : _directionAdjusters)
        if (AbstractDirectionAdjuster* a = adjuster.Get()) direction = a->Adjust(direction);
    // Overwrites any height the adjusters gave. The horizontal length still sets the angle: with
    // _verticalDirection 1, (1,0,0) leaves at 45 degrees but (2,0,0) at about 27.
    direction.y = _verticalDirection;
    direction = math::Normalized(direction);
    Rigidbody* rb = _rb.Get();
    if (!rb) return;
    rb->SetVelocity(Vec3(0.0f));
    rb->AddForce(direction * _force, ForceMode::Impulse);
}

void AddForceComponent::AddImpulseTowards(GameObject* target) {
    if (!target) return;
    Rigidbody* body = target->GetComponent<Rigidbody>();
    if (!body) return;
    const Vec3 d = TransformExtensions::DirectionTo(transform(), target->transform());
    // Forces don't move a kinematic body, so this must precede the impulse; the body stays dynamic
    // afterwards.
    body->SetIsKinematic(false);
    body->AddForce(d * _force, ForceMode::Impulse);
}

}  // namespace tether::game
