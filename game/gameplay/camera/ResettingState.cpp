// Keeps returning until the ring holds an enemy that is out of sight.
#include "game/gameplay/camera/ResettingState.h"

#include "game/gameplay/camera/CameraMovement.h"
#include "game/gameplay/camera/ZoomingOutState.h"

namespace tether::game {

std::shared_ptr<State> ResettingState::HandleState(float minRadius, float maxRadius,
                                                   const Transform& selfTransform,
                                                   const EnemiesContainer& enemiesContainer) {
    if (ShouldZoomOut(minRadius, maxRadius, selfTransform, enemiesContainer))
        return std::make_shared<ZoomingOutState>(ZoomStep());
    return shared_from_this();
}

void ResettingState::Update(CameraMovement& cameraMovement) {
    cameraMovement.ResetZoom();
}

}  // namespace tether::game
