// The camera returns to its initial distance until an enemy in the ring is out of sight again.
#pragma once

#include "game/gameplay/camera/State.h"

namespace tether::game {

class ResettingState : public State {
public:
    using State::State;
    std::shared_ptr<State> HandleState(float minRadius, float maxRadius,
                                       const Transform& selfTransform,
                                       const EnemiesContainer& enemiesContainer) override;
    void Update(CameraMovement& cameraMovement) override;
};

}  // namespace tether::game
