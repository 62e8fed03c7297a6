// A shake trigger placed wherever level data needs one; forwards to the rig's controller.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "game/gameplay/camera/CameraShakeController.h"

namespace tether::game {

class CameraShakeAccessor : public Component {
public:
    /// Shakes the camera with the rig's settings.
    void Shake();

    TETHER_BINDING(CameraShakeAccessor);

protected:
    void Start() override { _cameraShakeController = CameraShakeController::Instance(); }

private:
    Ref<CameraShakeController> _cameraShakeController;
};

}  // namespace tether::game
