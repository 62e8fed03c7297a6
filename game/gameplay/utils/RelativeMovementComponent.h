// Carries its object along with a target while the player runs: in those frames the object
// is put back at its starting horizontal direction and distance from the target, at the
// target's height, turned as it started.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"

namespace tether::game {

class RelativeMovementComponent : public Component {
public:
    TETHER_BINDING(RelativeMovementComponent);

    Ref<Transform> _target;

protected:
    void Start() override;
    void Update() override;

private:
    float _initialDistance = 0.0f;
    Vec3 _initialDirection{0.0f};
    Quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _isActive = false;
};

}  // namespace tether::game
