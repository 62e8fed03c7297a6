// Forwards shakes to the camera-shake utility on the rig.
#include "game/gameplay/camera/CameraShakeController.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(CameraShakeController, Component) {
    TETHER_FIELD(_magnitude);
    TETHER_FIELD(_roughness);
    TETHER_FIELD(_fadeInTime);
    TETHER_FIELD(_fadeOutTime);
    TETHER_OP(Shake);
    TETHER_OP(ShakeScaled);
}

// The utility is looked up before the instance is published; if none is found, both shake methods
// do nothing.
void CameraShakeController::Awake() {
    _shake = GetComponent<CameraShake>();
    SetInstance();
}

void CameraShakeController::Shake() {
    if (CameraShake* s = _shake.Get())
        s->ShakeOnce(_magnitude, _roughness, _fadeInTime, _fadeOutTime);
}

}  // namespace tether::game

namespace tether::game {

void CameraShakeController::ShakeScaled(float scale) {
    // A zero or negative scale starts no shake, so the magnitude's sign is never flipped.
    if (scale <= 0.0f) return;
    // Only the magnitude is scaled: 4 at a scale of 0.5 gives 2, with the same roughness and
    // fades.
    if (CameraShake* s = _shake.Get())
        s->ShakeOnce(_magnitude * scale, _roughness, _fadeInTime, _fadeOutTime);
}

}  // namespace tether::game
