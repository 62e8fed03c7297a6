// Turns a character's visible body, about the vertical, toward the way its body moves, so it
// runs and flies face first. It turns only its own transform (a body part without physics).
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether {
class Rigidbody;
}

namespace tether::game {

class FaceMovementComponent : public Component {
public:
    TETHER_BINDING(FaceMovementComponent);

    /// Horizontal speed (m/s) below which the body keeps the way it faces.
    float _minSpeed = 0.5f;
    /// Share of the remaining turn made per second of game time (1/s).
    float _turnRate = 12.0f;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Ref<Rigidbody> _body;
};

}  // namespace tether::game
