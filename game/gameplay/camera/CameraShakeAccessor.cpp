// A level without a camera rig simply does not shake.
#include "game/gameplay/camera/CameraShakeAccessor.h"

#include "engine/core/Reflect.h"

#include <algorithm>

namespace tether::game {

TETHER_COMPONENT(CameraShakeAccessor, Component) {
    TETHER_FIELD(_radiusSource);
    TETHER_FIELD(_referenceRadius);
    TETHER_FIELD(_strength);
    TETHER_OP(Shake);
    TETHER_OP(ShakeScaled);
}

float CameraShakeAccessor::BlastScale() const {
    const IRadiusAccessor* source = _radiusSource.Get();
    if (!source || _referenceRadius <= 0.0f) return 1.0f;
    return std::clamp(source->Radius() / _referenceRadius, 0.25f, 2.5f);
}

void CameraShakeAccessor::Shake() {
    ShakeScaled(BlastScale());
}

void CameraShakeAccessor::ShakeScaled(float scale) {
    // The rig of the level that is playing now, also when this trigger started before it.
    if (!_cameraShakeController) _cameraShakeController = CameraShakeController::Instance();
    if (CameraShakeController* c = _cameraShakeController.Get()) c->ShakeScaled(scale * _strength);
}

}  // namespace tether::game
