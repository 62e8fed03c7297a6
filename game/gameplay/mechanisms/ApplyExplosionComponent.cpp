// Everything thrown goes to the "Trash" layer and becomes dynamic, so level data decides what
// flying debris may still touch.
#include "game/gameplay/mechanisms/ApplyExplosionComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"

#include <glm/geometric.hpp>

namespace tether::game {

// Throws tagged rigid bodies away from an epicenter, nearer pieces first when a wave delay
// applies. A caller sets the epicenter and then asks for the explosion; Queue turns each matching
// object into a Throw and either releases it at once or parks it in the shared wave, which a
// single routine runs. Release does the physical work in both cases. Epicenter, radius and
// direction are fixed when queued, while power, torque and horizontal impact are read at release.
TETHER_COMPONENT(ApplyExplosionComponent, Component) {
    TETHER_FIELD(_applyToTag);
    TETHER_FIELD_RANGE(_power, -100000, 100000);   // N; negative pulls in
    TETHER_FIELD_RANGE(_torque, -100000, 100000);  // N·m
    TETHER_FIELD(_horizontalImpact);
    TETHER_FIELD(_directionMultiplier);
    TETHER_FIELD(_explosionType);
    TETHER_FIELD(_epicenter);
    TETHER_FIELD(_multipliedDirection);
    TETHER_FIELD_RANGE(_waveRing, 0, 1000);    // m
    TETHER_FIELD_RANGE(_waveMaxDelay, 0, 10);  // frames
    TETHER_OP(SetEpicenter);
    TETHER_OP(ApplyExplosion);
}

Vec3 ApplyExplosionComponent::CustomPushDirection(const Vec3& position, const Vec3& epicenter,
                                                  const Vec3& multiplier) {
    // Adding up before normalizing lifts pieces level with the epicenter: an offset of (3, 0, 0)
    // becomes (3, 1, 0), about (0.95, 0.32, 0). A multiplier of (1, 3, 1) then gives about (0.71,
    // 0.71, 0), so it bends the direction without changing the strength.
    const Vec3 d = math::Normalized(position - epicenter + math::kUp);
    return math::Normalized(d * multiplier);
}

void ApplyExplosionComponent::SetEpicenter(Vec3 epicenter) {
    _epicenter = epicenter;
}

void ApplyExplosionComponent::ApplyExplosion(const std::vector<GameObject*>& gos, float radius) {
    switch (_explosionType) {
        case ExplosionTypes::Custom:
            // One haptic per explosion, felt even when nothing in the list flies.
            if (GameManager* gm = GameManager::Instance()) gm->PlayHaptic(HapticKind::MediumImpact);
            Queue(gos, ExplosionTypes::Custom, radius);
            break;
        case ExplosionTypes::Default:
            Queue(gos, ExplosionTypes::Default, radius);
            break;
    }
}

void ApplyExplosionComponent::Queue(const std::vector<GameObject*>& gos, ExplosionTypes type,
                                    float radius) {
    for (GameObject* go : gos) {
        if (!go || !go->CompareTag(_applyToTag)) continue;
        auto* rb = go->GetComponent<Rigidbody>();
        if (!rb) continue;
        const Vec3 position = go->transform().position();
        Throw t{Ref<Rigidbody>(rb), type, _epicenter, radius, Vec3(0.0f)};
        if (type == ExplosionTypes::Custom) {
            t.direction = CustomPushDirection(position, _epicenter, _directionMultiplier);
            // Overwritten for each piece, so it ends up holding the last one's direction; the
            // throw keeps its own copy.
            _multipliedDirection = t.direction;
        }
        const int delay =
            BlastWave::Delay(glm::length(position - _epicenter), _waveRing, _waveMaxDelay);
        if (delay == 0) {
            Release(t);
        } else {
            // The throw is captured by value because the local is gone by the time the wave
            // releases it.
            _wave.Add(delay, [this, t] { Release(t); });
        }
    }
    // An explosion during a running wave adds to the same queue and starts no second routine.
    if (!_wave.Empty() && !IsRoutineRunning(_waveRoutine)) _waveRoutine = StartRoutine(_wave.Run());
}

void ApplyExplosionComponent::Release(const Throw& t) {
    Rigidbody* rb = t.body.Get();
    // A piece torn down (or going) while it waited is not thrown.
    if (!rb || rb->IsDestroying() || rb->gameObject().IsDestroying()) return;
    SendToTrash(rb->gameObject());
    rb->SetIsKinematic(false);
    if (t.type == ExplosionTypes::Default) {
        rb->AddExplosionForce(_power, t.epicenter, t.radius, _horizontalImpact, ForceMode::Force);
        return;
    }
    const Vec3& m = t.direction;
    // A zero direction gets no push, though the piece has already changed layer and become
    // dynamic.
    if (math::IsApproxZero(m)) return;
    rb->AddForce(m * _power, ForceMode::Force);
    // Up × m: the piece tumbles forward along its flight.
    rb->AddTorque(Vec3(m.z, 0.0f, -m.x) * _torque, ForceMode::Force);
}

void ApplyExplosionComponent::SendToTrash(GameObject& go) {
    const int trash = engine().project().NameToLayer("Trash");
    if (trash >= 0) {
        go.SetLayer(trash);
        return;
    }
    // Warns once per component, not once per piece.
    if (!_warnedNoTrash) {
        _warnedNoTrash = true;
        Log::Warning(gameObject().Path(),
                     ": the project names no \"Trash\" layer; thrown objects keep theirs");
    }
}

}  // namespace tether::game
