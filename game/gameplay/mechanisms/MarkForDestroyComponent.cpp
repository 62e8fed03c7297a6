// Forwards a hit to the hit object's own destruction components.
#include "game/gameplay/mechanisms/MarkForDestroyComponent.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/mechanisms/DestroyObject.h"
#include "game/gameplay/mechanisms/DestroyWithDelay.h"

namespace tether::game {

TETHER_COMPONENT(MarkForDestroyComponent, Component) {
    TETHER_OP(DestroyHitObject);
}

void MarkForDestroyComponent::DestroyHitObject(GameObject* hitObject, GameObject* initiator) {
    if (!hitObject) return;
    // Both are looked up first: once the object is marked for destruction its components
    // no longer answer lookups, and the delayed one must still see its mark.
    auto* destroy = hitObject->GetComponent<DestroyObject>();
    auto* delayed = hitObject->GetComponent<DestroyWithDelay>();
    if (destroy) destroy->Destroy();
    if (delayed) delayed->MarkForDestroy(initiator);
}

}  // namespace tether::game
