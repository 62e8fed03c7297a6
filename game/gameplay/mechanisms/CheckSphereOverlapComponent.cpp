// One cast per hit, then a cooling wait; hits during the wait still move the epicentre.
#include "game/gameplay/mechanisms/CheckSphereOverlapComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <span>
#include <vector>

namespace tether::game {

TETHER_COMPONENT(CheckSphereOverlapComponent, Component) {
    TETHER_FIELD(_delayBetweenSteps);
    TETHER_FIELD(_layerMask);
    TETHER_FIELD(_onHitDetected);
    TETHER_FIELD(_explosionEvent);
    TETHER_FIELD(_epicenterEvent);
    TETHER_FIELD(_radius);
    TETHER_OP(CastSphere);
    TETHER_OP(SetRadius);
}

void CheckSphereOverlapComponent::Awake() {
    _origin = transform().position();
}

void CheckSphereOverlapComponent::CastSphere(RaycastHit hit) {
    _origin = hit.point;
    _epicenterEvent.Invoke(_origin);
    if (IsCoolingDown()) return;
    if (RoutineHandle h = StartRoutine(Co_StepCast(_origin))) _routine = h;
}

Routine CheckSphereOverlapComponent::Co_StepCast(Vec3 position) {
    _inFirstStep = true;
    const float r = _radius;
    const int found =
        Physics::OverlapSphere(engine(), position, r, std::span(_colliders), _layerMask);

    // One entry per collider, not per object: an object with two colliders in the sphere is
    // reported and listed twice.
    std::vector<GameObject*> hits;
    hits.reserve(static_cast<std::size_t>(found));
    for (int i = 0; i < found; ++i) {
        Collider* collider = _colliders[static_cast<std::size_t>(i)].Get();
        if (!collider) continue;
        GameObject* go = &collider->gameObject();
        _onHitDetected.Invoke(go, &gameObject());
        hits.push_back(go);
    }
    _explosionEvent.Invoke(hits, r);
    for (int i = 0; i < found; ++i) _colliders[static_cast<std::size_t>(i)].Reset();
    _inFirstStep = false;

    co_await WaitSeconds{_delayBetweenSteps};
    _routine = {};
}

}  // namespace tether::game
