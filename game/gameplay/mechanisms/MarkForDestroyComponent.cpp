// Forwards a hit to the hit object's own destruction components.
#include "game/gameplay/mechanisms/MarkForDestroyComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"
#include "game/gameplay/mechanisms/DestroyObject.h"
#include "game/gameplay/mechanisms/DestroyWithDelay.h"

#include <glm/geometric.hpp>

namespace tether::game {

TETHER_COMPONENT(MarkForDestroyComponent, Component) {
    TETHER_FIELD(_epicenter);
    TETHER_FIELD_RANGE(_waveRing, 0, 1000);    // m
    TETHER_FIELD_RANGE(_waveMaxDelay, 0, 10);  // frames
    TETHER_OP(DestroyHitObject);
    TETHER_OP(SetEpicenter);
}

void MarkForDestroyComponent::DestroyHitObject(GameObject* hitObject, GameObject* initiator) {
    if (!hitObject) return;
    const float distance = glm::length(hitObject->transform().position() - _epicenter);
    const int delay = BlastWave::Delay(distance, _waveRing, _waveMaxDelay);
    if (delay == 0) {
        Dispatch(*hitObject, initiator);
        return;
    }
    _wave.Add(delay, [this, hit = Ref<GameObject>(hitObject), by = Ref<GameObject>(initiator)] {
        // Something torn down (or going) while it waited breaks no more.
        GameObject* go = hit.Get();
        if (go && !go->IsDestroying()) Dispatch(*go, by.Get());
    });
    if (!IsRoutineRunning(_waveRoutine)) _waveRoutine = StartRoutine(_wave.Run());
}

void MarkForDestroyComponent::Dispatch(GameObject& hitObject, GameObject* initiator) {
    // Both are looked up first: once the object is marked for destruction its components
    // no longer answer lookups, and the delayed one must still see its mark.
    auto* destroy = hitObject.GetComponent<DestroyObject>();
    auto* delayed = hitObject.GetComponent<DestroyWithDelay>();
    if (destroy) destroy->Destroy();
    if (delayed) delayed->MarkForDestroy(initiator);
}

}  // namespace tether::game
