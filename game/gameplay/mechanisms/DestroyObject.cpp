// Immediate destruction of a named object, for blasts and contacts.
#include "game/gameplay/mechanisms/DestroyObject.h"

#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"

namespace tether::game {

TETHER_COMPONENT(DestroyObject, Component) {
    TETHER_FIELD(_toDestroy);
    TETHER_OP(Destroy);
}

void DestroyObject::Destroy() {
    if (GameObject* target = _toDestroy.Get()) scene().Destroy(*target);
}

}  // namespace tether::game
