// Immediate destruction of a named object, for blasts and contacts.
#include "game/gameplay/mechanisms/DestroyObject.h"

#include "engine/core/Scene.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(DestroyObject, Component)

void DestroyObject::Reflect(TypeBuilder<DestroyObject>& t) {
    t.Field("_toDestroy", &DestroyObject::_toDestroy).Op("Destroy", &DestroyObject::Destroy);
}

void DestroyObject::Destroy() {
    if (GameObject* target = _toDestroy.Get()) scene().Destroy(*target);
}

}  // namespace tether::game
