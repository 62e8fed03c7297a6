// A shake trigger placed wherever level data needs one; forwards to the rig's controller.
// With a radius source (a blast), each shake is scaled to the blast's present radius.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/IRef.h"
#include "game/gameplay/camera/CameraShakeController.h"
#include "game/gameplay/mechanisms/IRadiusAccessor.h"

namespace tether::game {

class CameraShakeAccessor : public Component {
public:
    /// Shakes the camera with the rig's settings, scaled to the blast when there is a source.
    void Shake();
    /// Shakes the camera at `scale` times the rig's magnitude.
    void ShakeScaled(float scale);
    /// The scale Shake uses now: radius / reference radius, kept within reason; 1 without a
    /// source.
    float BlastScale() const;

    TETHER_BINDING(CameraShakeAccessor);

    /// The blast whose radius scales the shake; none: every shake at the rig's magnitude.
    IRef<IRadiusAccessor> _radiusSource;
    /// Blast radius that shakes at the rig's magnitude (m).
    float _referenceRadius = 2.0f;
    /// Multiplier of every shake of this trigger.
    float _strength = 1.0f;

protected:
    void Start() override { _cameraShakeController = CameraShakeController::Instance(); }

private:
    Ref<CameraShakeController> _cameraShakeController;
};

}  // namespace tether::game
