// Every throw leaves at the same upward angle and speed, whatever the body was doing.
#include "game/gameplay/player/AddForceComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/gameplay/utils/TransformExtensions.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(AddForceComponent, Component)

void AddForceComponent::Reflect(TypeBuilder<AddForceComponent>& t) {
    t.Field("_force", &AddForceComponent::_force)
        .Field("_verticalDirection", &AddForceComponent::_verticalDirection)
        .Field("_directionAdjusters", &AddForceComponent::_directionAdjusters)
        .Op("AddImpulseTowards", static_cast<void (AddForceComponent::*)(GameObject*)>(
                                     &AddForceComponent::AddImpulseTowards));
}

void AddForceComponent::Awake() {
    _rb = GetComponent<Rigidbody>();
}

void AddForceComponent::AddImpulseTowards(Vec3 direction) {
    for (const Ref<AbstractDirectionAdjuster>& adjuster : _directionAdjusters)
        if (AbstractDirectionAdjuster* a = adjuster.Get()) direction = a->Adjust(direction);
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
    body->SetIsKinematic(false);
    body->AddForce(d * _force, ForceMode::Impulse);
}

}  // namespace tether::game
