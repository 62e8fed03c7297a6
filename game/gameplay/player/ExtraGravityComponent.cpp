// The extra pull is an acceleration, so heavy and light bodies fall alike.
#include "game/gameplay/player/ExtraGravityComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"

namespace tether::game {

TETHER_COMPONENT(ExtraGravityComponent, Component) {
    TETHER_FIELD(_gravityMultiplier);
}

void ExtraGravityComponent::Awake() {
    _rb = GetComponent<Rigidbody>();
}

void ExtraGravityComponent::FixedUpdate() {
    Rigidbody* rb = _rb.Get();
    if (!rb) return;
    const float gy = engine().project().gravity.y;
    rb->AddForce(Vec3(0.0f, gy * _gravityMultiplier, 0.0f), ForceMode::Acceleration);
}

}  // namespace tether::game
