// Looks at its own position plus the camera's forward direction, world up as up.
#include "game/ui/Billboard.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(Billboard, Component)

void Billboard::Start() {
    if (Camera* camera = Camera::Main(scene())) _mainCamera = &camera->transform();
}

void Billboard::LateUpdate() {
    const Transform* camera = _mainCamera.Get();
    if (!camera) return;
    transform().SetRotation(math::LookRotation(camera->forward(), math::kUp));
}

}  // namespace tether::game
