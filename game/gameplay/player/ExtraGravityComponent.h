// Pulls its body down harder than the world's gravity while enabled (the ball in flight).
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace tether::game {

class ExtraGravityComponent : public Component {
public:
    TETHER_BINDING(ExtraGravityComponent);

    /// How many times the world's vertical gravity to add, as an acceleration.
    float _gravityMultiplier = 0.0f;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Ref<Rigidbody> _rb;
};

}  // namespace tether::game
