// Keeps receding while the ring holds an enemy and nothing is fully in view.
#include "game/gameplay/camera/ZoomingOutState.h"

#include "game/gameplay/camera/CameraMovement.h"
#include "game/gameplay/camera/ResettingState.h"

namespace tether::game {

std::shared_ptr<State> ZoomingOutState::HandleState(float minRadius, float maxRadius,
                                                    const Transform& selfTransform,
                                                    const EnemiesContainer& enemiesContainer) {
    if (ShouldZoomOut(minRadius, maxRadius, selfTransform, enemiesContainer))
        return shared_from_this();
    return std::make_shared<ResettingState>(ZoomStep());
}

void ZoomingOutState::Update(CameraMovement& cameraMovement) {
    cameraMovement.ZoomOut(ZoomStep());
}

}  // namespace tether::game
