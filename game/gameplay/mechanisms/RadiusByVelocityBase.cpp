// Radius from speed: a smoothstep of the body's speed relative to its speed when following
// began, so a fast ball blasts wide and a rolling one barely at all.
#include "game/gameplay/mechanisms/RadiusByVelocityBase.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace tether::game {

TETHER_COMPONENT(RadiusByVelocityBase, Component) {
    TETHER_FIELD(_minRadius);
    TETHER_FIELD(_maxRadius);
    TETHER_FIELD(_active);
    TETHER_FIELD(_startingVelocity);
    TETHER_FIELD(_sourceRb);
    TETHER_OP(StartChange);
    TETHER_OP(StopChange);
}

float RadiusForSpeed(float minRadius, float maxRadius, float speed, float startingSpeed) {
    constexpr float kStill = 1e-5f;
    float t;
    if (startingSpeed > kStill)
        t = std::clamp(speed / startingSpeed, 0.0f, 1.0f);
    else
        t = speed > kStill ? 1.0f : 0.0f;
    const float s = t * t * (3.0f - 2.0f * t);
    return minRadius + (maxRadius - minRadius) * s;
}

RadiusByVelocityBase::~RadiusByVelocityBase() = default;

void RadiusByVelocityBase::Awake() {
    if (auto* accessor = GetComponent<IRadiusAccessor>())
        _radiusAccessor = IRef<IRadiusAccessor>(dynamic_cast<Component*>(accessor));
}

void RadiusByVelocityBase::FixedUpdate() {
    if (!_active) return;
    // A source destroyed while followed leaves the radius where it was.
    Rigidbody* rb = _sourceRb.Get();
    if (!rb) return;
    SetRadius(
        RadiusForSpeed(_minRadius, _maxRadius, glm::length(rb->velocity()), _startingVelocity));
}

void RadiusByVelocityBase::StartChange(Rigidbody* rb) {
    StartRoutine(Co_StartChange(Ref<Rigidbody>(rb)));
}

void RadiusByVelocityBase::StopChange() {
    _sourceRb.Reset();
    _active = false;
    _startingVelocity = 0.0f;
    SetRadius(_minRadius);
}

Routine RadiusByVelocityBase::Co_StartChange(Ref<Rigidbody> rb) {
    co_await WaitFrame{};
    // The body may be gone after the wait; with nothing to follow the component stays as it is.
    Rigidbody* body = rb.Get();
    if (!body) co_return;
    _sourceRb = rb;
    _startingVelocity = glm::length(body->velocity());
    _active = true;
}

void RadiusByVelocityBase::SetRadius(float radius) {
    if (IRadiusAccessor* accessor = _radiusAccessor.Get()) accessor->SetRadius(radius);
}

}  // namespace tether::game
