// The rebound is computed here instead of by the physics engine, so it stays predictable:
// the same wall, speed and seed always give the same bounce.
#include "game/gameplay/physics/ReflectComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/player/IPreviousVelocityProvider.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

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
    TETHER_FIELD(_touchRadius);
    TETHER_FIELD(_touchLayers);
    TETHER_FIELD(_launchFollower);
    TETHER_OP_OF(Reflect, void(GameObject*, GameObject*));
    TETHER_OP(ReflectOffTouching);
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

    const Vec3 before = provider->PreviousFrameVelocity();
    body->SetVelocity(Rebound(before, hit.normal));
    Report(hit, obstacle, Mirror(before, hit.normal));
}

Vec3 ReflectComponent::Rebound(const Vec3& velocity, const Vec3& normal) {
    // Mirror, lose speed, turn a little about the vertical, keep it on the ground plane.
    Vec3 r = Mirror(velocity, normal) * (1.0f - _velocityDegradation);
    r = math::AngleAxis(random().Range(-_randomization, _randomization), math::kUp) * r;
    r.y = 0.0f;
    return r;
}

void ReflectComponent::Report(const RaycastHit& hit, GameObject* obstacle, const Vec3& mirrored) {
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

void ReflectComponent::ReflectOffTouching(Rigidbody* body) {
    if (!body || _touchRadius <= 0.0f) return;
    const Vec3 p = transform().position();
    std::array<Ref<Collider>, 8> found;
    const int count = Physics::OverlapSphere(engine(), p, _touchRadius, std::span(found),
                                             _touchLayers, QueryTriggers::Ignore);
    struct Touch {
        Collider* collider;
        Vec3 closest;
        float distance;
    };
    std::vector<Touch> touches;
    for (int i = 0; i < count; ++i)
        if (Collider* c = found[static_cast<std::size_t>(i)].Get()) {
            const Vec3 q = c->ClosestPoint(p);
            touches.push_back({c, q, glm::length(q - p)});
        }
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.distance < b.distance; });

    Vec3 v = body->velocity();
    // Twice round: turning off one side of a corner can send the ball into a side already
    // passed over.
    std::vector<const Collider*> struck;
    for (int round = 0; round < 2; ++round)
        for (const Touch& t : touches) {
            if (std::find(struck.begin(), struck.end(), t.collider) != struck.end()) continue;
            // A centre inside the shape gives no side to turn off.
            if (t.distance < 1e-4f) continue;
            RaycastHit hit;
            const Vec3 toward = t.closest - p;
            if (!Physics::Raycast(engine(), p, toward, hit, t.distance + 0.1f, _touchLayers,
                                  QueryTriggers::Ignore))
                continue;
            Vec3 m = hit.normal;
            m.y = 0.0f;
            m = math::Normalized(m);
            // Only a side the launch heads into turns it; one it leaves stays behind.
            if (glm::dot(v, m) >= 0.0f) continue;
            struck.push_back(t.collider);
            const Vec3 mirrored = Mirror(v, m);
            v = Rebound(v, m);
            body->SetVelocity(v);
            Report(hit, &t.collider->gameObject(), mirrored);
        }
    Rigidbody* follower = _launchFollower.Get();
    if (struck.empty() || !follower) return;
    const Vec3 w = follower->velocity();
    const Vec3 way = math::Normalized(Vec3(v.x, 0.0f, v.z));
    follower->SetVelocity(way * glm::length(Vec3(w.x, 0.0f, w.z)) + Vec3(0.0f, w.y, 0.0f));
}

}  // namespace tether::game
