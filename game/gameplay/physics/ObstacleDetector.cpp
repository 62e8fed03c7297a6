/*
 * Each frame, once the predicates pass, the fastest watched body is compared with a threshold,
 * which either starts a growth routine or collapses the sphere. The routine handle and the grown
 * flag together keep a second growth from starting over a running or finished one. Both paths
 * resize the collider cached at wake-up.
 */
#include "game/gameplay/physics/ObstacleDetector.h"

#include "engine/core/Reflect.h"

#include <limits>

namespace tether::game {

TETHER_COMPONENT(ObstacleDetector, Component) {
    TETHER_FIELD(_maxRadius);
    TETHER_FIELD(_minVelocity);
    TETHER_FIELD(_rbs);
    TETHER_FIELD(_predicates);
    TETHER_FIELD(_growthSteps);
    TETHER_OP(Shrink);
}

void ObstacleDetector::Awake() {
    _collider = Ref<SphereCollider>(GetComponent<SphereCollider>());
}

float ObstacleDetector::FastestSpeed() const {
    // With nothing to watch, everything counts as still.
    float fastest = std::numeric_limits<float>::lowest();
    for (const auto& rb : _rbs)
        if (const Rigidbody* body = rb.Get()) fastest = std::max(fastest, glm::length(body->velocity()));
    return fastest;
}

void ObstacleDetector::Update() {
    for (const auto& predicate : _predicates) {
        const AbstractPredicate* p = predicate.Get();
        // An unset entry counts as a failed condition.
        if (!p || !p->Test()) return;
    }
    const float s = FastestSpeed();
    if (!_grown && s <= _minVelocity && !IsRoutineRunning(_growth))
        _growth = StartRoutine(Co_GrowCollider());
    else if (s > _minVelocity)
        Shrink();
}

void ObstacleDetector::Shrink() {
    // Stopped first, so no pending growth step can reopen the sphere after the radius drops to 0.
    StopRoutine(_growth);
    _growth = {};
    if (SphereCollider* c = _collider.Get()) c->SetRadius(0.0f);
    _grown = false;
}

Routine ObstacleDetector::Co_GrowCollider() {
    const float step = _growthSteps != 0 ? _maxRadius / static_cast<float>(_growthSteps) : 0.0f;
    for (int i = 0; i < _growthSteps; ++i) {
        // With radius 1 and 5 steps the radii run 0.2, 0.4 up to 1.0; _grown follows a frame after
        // the last.
        if (SphereCollider* c = _collider.Get()) c->SetRadius(step * static_cast<float>(i + 1));
        co_await WaitFrame{};
    }
    _grown = true;
    _growth = {};
}

}  // namespace tether::game
