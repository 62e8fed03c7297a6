/*
 * The turn is copied in LateUpdate, so it follows changes made during Update; without a source the
 * object keeps its own rotation.
 */
#include "game/gameplay/utils/CopyRotationComponent.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(CopyRotationComponent, Component) {
    TETHER_FIELD(_source);
}

void CopyRotationComponent::LateUpdate() {
    if (const Transform* source = _source.Get()) transform().SetRotation(source->rotation());
}

}  // namespace tether::game
