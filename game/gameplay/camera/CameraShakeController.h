// The rig's shake settings: each Shake starts one shake of the camera-shake utility beside it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/platform/CameraShake.h"

namespace tether::game {

class CameraShakeController : public Component {
public:
    /// The controller created last, or null once it is gone.
    static CameraShakeController* Instance();

    /// Starts one shake with this controller's settings.
    void Shake();

    static void Reflect(TypeBuilder<CameraShakeController>& t);

    float _magnitude = 0.0f;
    float _roughness = 0.0f;
    /// Fade-in and fade-out of each shake (s).
    float _fadeInTime = 0.0f;
    float _fadeOutTime = 0.0f;

protected:
    void Awake() override;

private:
    void SetInstance();
    Ref<CameraShake> _shake;
};

}  // namespace tether::game
