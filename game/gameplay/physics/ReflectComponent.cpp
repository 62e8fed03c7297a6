// The rebound is computed here instead of by the physics engine, so it stays predictable:
// the same wall, speed and seed always give the same bounce.
#include "game/gameplay/physics/ReflectComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/player/IPreviousVelocityProvider.h"

#include <glm/geometric.hpp>

namespace tether::game {

namespace {
/// `v` mirrored about the plane of unit normal `m`.
Vec3 Mirror(const Vec3& v, const Vec3& m) {
    return v - 2.0f * glm::dot(v, m) * m;
}
}  // namespace

TETHER_COMPONENT(ReflectComponent, Component) {
    TETHER_FIELD(_velocityDegradation);
    TETHER_FIELD(_randomization);
    TETHER_FIELD(_affectedRigidbody);
    TETHER_FIELD(_hitPositionOnReflection);
    TETHER_FIELD(_hitGoOnReflection);
    TETHER_OP_OF(Reflect, void(GameObject*, GameObject*));
}

LayerMask ReflectComponent::DefaultQueryLayers() const {
    // Like every engine's default ray, everything but the layer set aside to be ignored.
    LayerMask mask = LayerMask::Everything();
    const int ignored = engine().project().NameToLayer("Ignore Raycast");
    if (ignored >= 0) mask.value &= ~static_cast<std::int32_t>(1u << ignored);
    return mask;
}

void ReflectComponent::Reflect(GameObject* initiator, GameObject* obstacle) {
    if (!initiator || !obstacle) return;
    auto* provider = initiator->GetComponent<IPreviousVelocityProvider>();
    auto* body = initiator->GetComponent<Rigidbody>();
    if (!provider || !body) {
        Log::Error(gameObject().Path(),
                   ": ReflectComponent.Reflect needs an initiator with a rigid body "
                   "and a previous-velocity provider; ",
                   initiator->Path(), " lacks one");
        return;
    }

    // The normal comes from the first surface on the line toward the obstacle's position.
    const Vec3 p = transform().position();
    const Vec3 o = obstacle->transform().position();
    RaycastHit hit;
    if (!Physics::Raycast(engine(), p, o - p, hit, Physics::kInfinity, DefaultQueryLayers()))
        return;

    // Mirror, lose speed, turn a little about the vertical, keep it on the ground plane.
    const Vec3 mirrored = Mirror(provider->PreviousFrameVelocity(), hit.normal);
    Vec3 r = mirrored * (1.0f - _velocityDegradation);
    r = math::AngleAxis(random().Range(-_randomization, _randomization), math::kUp) * r;
    r.y = 0.0f;
    body->SetVelocity(r);

    if (Rigidbody* affected = _affectedRigidbody.Get()) {
        // The second body keeps its speed and takes the rebound's direction before the turn.
        Vec3 u = math::Normalized(mirrored);
        u.y = 0.0f;
        u = math::Normalized(u);
        affected->SetVelocity(u * glm::length(affected->velocity()));
    }

    _hitPositionOnReflection.Invoke(hit);
    _hitGoOnReflection.Invoke(obstacle);
}

}  // namespace tether::game
