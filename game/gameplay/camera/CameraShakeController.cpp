// Forwards shakes to the camera-shake utility on the rig.
#include "game/gameplay/camera/CameraShakeController.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(CameraShakeController, Component)

namespace {
Ref<CameraShakeController> s_instance;
}  // namespace

CameraShakeController* CameraShakeController::Instance() {
    return s_instance.Get();
}

void CameraShakeController::SetInstance() {
    s_instance = this;
}

void CameraShakeController::Reflect(TypeBuilder<CameraShakeController>& t) {
    t.Field("_magnitude", &CameraShakeController::_magnitude)
        .Field("_roughness", &CameraShakeController::_roughness)
        .Field("_fadeInTime", &CameraShakeController::_fadeInTime)
        .Field("_fadeOutTime", &CameraShakeController::_fadeOutTime)
        .Op("Shake", &CameraShakeController::Shake);
}

void CameraShakeController::Awake() {
    _shake = GetComponent<CameraShake>();
    SetInstance();
}

void CameraShakeController::Shake() {
    if (CameraShake* s = _shake.Get())
        s->ShakeOnce(_magnitude, _roughness, _fadeInTime, _fadeOutTime);
}

}  // namespace tether::game
