// The zoom's first state: the camera holds its distance while an active enemy is fully in view.
#pragma once

#include "game/gameplay/camera/State.h"

namespace tether::game {

class IdleState : public State {
public:
    using State::State;
    std::shared_ptr<State> HandleState(float minRadius, float maxRadius,
                                       const Transform& selfTransform,
                                       const EnemiesContainer& enemiesContainer) override;
    void Update(CameraMovement& cameraMovement) override;
};

}  // namespace tether::game
