// The rig's shake settings: each Shake starts one shake of the camera-shake utility beside it.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/CameraShake.h"

namespace tether::game {

class CameraShakeController : public Component, public SingleInstance<CameraShakeController> {
public:
    /// The controller created last, or null once it is gone.

    /// Starts one shake with this controller's settings.
    void Shake();
    /// Starts one shake with this controller's settings, its magnitude times `scale` (a
    /// launch's small kick beside a strike's full one).
    void ShakeScaled(float scale);

    TETHER_BINDING(CameraShakeController);

    float _magnitude = 0.0f;
    float _roughness = 0.0f;
    /// Fade-in and fade-out of each shake (s).
    float _fadeInTime = 0.0f;
    float _fadeOutTime = 0.0f;

protected:
    void Awake() override;

private:
    Ref<CameraShake> _shake;
};

}  // namespace tether::game
