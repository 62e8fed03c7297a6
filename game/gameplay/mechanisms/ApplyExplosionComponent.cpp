// Everything thrown goes to the "Trash" layer and becomes dynamic, so level data decides what
// flying debris may still touch.
#include "game/gameplay/mechanisms/ApplyExplosionComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"

namespace tether::game {

TETHER_COMPONENT(ApplyExplosionComponent, Component) {
    TETHER_FIELD(_applyToTag);
    TETHER_FIELD_RANGE(_power, -100000, 100000);   // N; negative pulls in
    TETHER_FIELD_RANGE(_torque, -100000, 100000);  // N·m
    TETHER_FIELD(_horizontalImpact);
    TETHER_FIELD(_directionMultiplier);
    TETHER_FIELD(_explosionType);
    TETHER_FIELD(_epicenter);
    TETHER_FIELD(_multipliedDirection);
    TETHER_OP(SetEpicenter);
    TETHER_OP(ApplyExplosion);
}

Vec3 ApplyExplosionComponent::CustomPushDirection(const Vec3& position, const Vec3& epicenter,
                                                  const Vec3& multiplier) {
    const Vec3 d = math::Normalized(position - epicenter + math::kUp);
    return math::Normalized(d * multiplier);
}

void ApplyExplosionComponent::SetEpicenter(Vec3 epicenter) {
    _epicenter = epicenter;
}

void ApplyExplosionComponent::ApplyExplosion(const std::vector<GameObject*>& gos, float radius) {
    switch (_explosionType) {
        case ExplosionTypes::Custom:
            CustomExplosion(gos);
            break;
        case ExplosionTypes::Default:
            DefaultExplosion(gos, radius);
            break;
    }
}

void ApplyExplosionComponent::DefaultExplosion(const std::vector<GameObject*>& gos, float radius) {
    for (GameObject* go : gos) {
        if (!go || !go->CompareTag(_applyToTag)) continue;
        auto* rb = go->GetComponent<Rigidbody>();
        if (!rb) continue;
        SendToTrash(*go);
        rb->SetIsKinematic(false);
        rb->AddExplosionForce(_power, _epicenter, radius, _horizontalImpact, ForceMode::Force);
    }
}

void ApplyExplosionComponent::CustomExplosion(const std::vector<GameObject*>& gos) {
    // One haptic per explosion, felt even when nothing in the list flies.
    if (GameManager* gm = GameManager::Instance()) gm->PlayHaptic(HapticKind::MediumImpact);
    for (GameObject* go : gos) {
        if (!go || !go->CompareTag(_applyToTag)) continue;
        auto* rb = go->GetComponent<Rigidbody>();
        if (!rb) continue;
        const Vec3 m =
            CustomPushDirection(go->transform().position(), _epicenter, _directionMultiplier);
        _multipliedDirection = m;
        SendToTrash(*go);
        rb->SetIsKinematic(false);
        if (math::IsApproxZero(m)) continue;
        rb->AddForce(m * _power, ForceMode::Force);
        // Up × m: the piece tumbles forward along its flight.
        rb->AddTorque(Vec3(m.z, 0.0f, -m.x) * _torque, ForceMode::Force);
    }
}

void ApplyExplosionComponent::SendToTrash(GameObject& go) {
    const int trash = engine().project().NameToLayer("Trash");
    if (trash >= 0) {
        go.SetLayer(trash);
        return;
    }
    if (!_warnedNoTrash) {
        _warnedNoTrash = true;
        Log::Warning(gameObject().Path(),
                     ": the project names no \"Trash\" layer; thrown objects keep theirs");
    }
}

}  // namespace tether::game
