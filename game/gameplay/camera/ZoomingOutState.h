// The camera recedes a step each frame while an enemy in the ring is out of sight.
#pragma once

#include "game/gameplay/camera/State.h"

namespace tether::game {

class ZoomingOutState : public State {
public:
    using State::State;
    std::shared_ptr<State> HandleState(float minRadius, float maxRadius,
                                       const Transform& selfTransform,
                                       const EnemiesContainer& enemiesContainer) override;
    void Update(CameraMovement& cameraMovement) override;
};

}  // namespace tether::game
