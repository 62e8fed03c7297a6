// Facing the way of movement, eased so a turn takes a moment rather than a frame.
#include "game/gameplay/animation/FaceMovementComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace tether::game {

TETHER_COMPONENT(FaceMovementComponent, Component) {
    TETHER_FIELD(_minSpeed);
    TETHER_FIELD_RANGE(_turnRate, 0, 1000);  // per second
}

void FaceMovementComponent::Awake() {
    _body = gameObject().GetComponentInParent<Rigidbody>();
}

void FaceMovementComponent::LateUpdate() {
    Rigidbody* body = _body.Get();
    if (!body) return;
    Vec3 v = body->velocity();
    v.y = 0.0f;
    if (glm::length(v) < _minSpeed) return;
    const Quat wanted = math::LookRotation(v);
    // Frame-rate independent easing: the same share of the turn per second at any frame time.
    const float share = 1.0f - std::exp(-_turnRate * time().deltaTime);
    transform().SetRotation(math::Nlerp(transform().rotation(), wanted, share));
}

}  // namespace tether::game
