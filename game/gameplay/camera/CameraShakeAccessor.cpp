// A level without a camera rig simply does not shake.
#include "game/gameplay/camera/CameraShakeAccessor.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(CameraShakeAccessor, Component) {
    TETHER_OP(Shake);
}

void CameraShakeAccessor::Shake() {
    if (CameraShakeController* c = _cameraShakeController.Get()) c->Shake();
}

}  // namespace tether::game
