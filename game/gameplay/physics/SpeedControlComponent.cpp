// A brake for wired events: a body that hits something soft loses most of its speed at once.
#include "game/gameplay/physics/SpeedControlComponent.h"

#include "engine/core/Reflect.h"

#include "engine/physics/Rigidbody.h"

namespace tether::game {

TETHER_COMPONENT(SpeedControlComponent, Component) {
    TETHER_OP(CutSpeed);
}

void SpeedControlComponent::Awake() {
    _rb = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

void SpeedControlComponent::CutSpeed() {
    if (Rigidbody* rb = _rb.Get()) rb->SetVelocity(rb->velocity() / 5.0f);
}

}  // namespace tether::game
