// Idle stays while something is fully in view; otherwise zoom out or reset. Nothing leads back.
#include "game/gameplay/camera/IdleState.h"

#include "game/gameplay/camera/CameraMovement.h"
#include "game/gameplay/camera/ResettingState.h"
#include "game/gameplay/camera/ZoomingOutState.h"
#include "game/gameplay/creatures/EnemiesContainer.h"

namespace tether::game {

// Leaving idle passes the same zoom step to the new state, and the caller runs Update on the
// returned state, so that state makes its request in the same frame.
std::shared_ptr<State> IdleState::HandleState(float minRadius, float maxRadius,
                                              const Transform& selfTransform,
                                              const EnemiesContainer& enemiesContainer) {
    if (enemiesContainer.CountVisibleEnemiesIncludingExtraBounds(false) > 0)
        return shared_from_this();
    // The distance serves only as a yes or no: with radii 5 and 20, an active enemy at 12 returns
    // 12 and zooms out, while one at exactly 5 returns 0 and resets.
    if (GetFarthestActiveEnemyInRangeDistance(minRadius, maxRadius, selfTransform,
                                              enemiesContainer) != 0.0f)
        return std::make_shared<ZoomingOutState>(ZoomStep());
    return std::make_shared<ResettingState>(ZoomStep());
}

void IdleState::Update(CameraMovement& cameraMovement) {
    cameraMovement.StopZoom();
}

}  // namespace tether::game
