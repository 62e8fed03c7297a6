// A level without a camera rig simply does not shake.
#include "game/gameplay/camera/CameraShakeAccessor.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(CameraShakeAccessor, Component)

void CameraShakeAccessor::Reflect(TypeBuilder<CameraShakeAccessor>& t) {
    t.Op("Shake", &CameraShakeAccessor::Shake);
}

void CameraShakeAccessor::Shake() {
    if (CameraShakeController* c = _cameraShakeController.Get()) c->Shake();
}

}  // namespace tether::game
