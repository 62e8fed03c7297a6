// Per-step (not per-second) damping: the ball's tuning assumes the 50 Hz physics step.
#include "game/gameplay/player/CustomLinearDrag.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(CustomLinearDrag, Component) {
    TETHER_FIELD(_drag);
}

void CustomLinearDrag::Awake() {
    _rb = GetComponent<Rigidbody>();
}

void CustomLinearDrag::FixedUpdate() {
    Rigidbody* rb = _rb.Get();
    if (!rb) return;
    const Quat r = transform().rotation();
    Vec3 v = glm::inverse(r) * rb->velocity();
    // A coefficient of -1 or below would divide by zero or flip the motion: that axis is
    // left undamped instead.
    for (int i = 0; i < 3; ++i)
        if (1.0f + _drag[i] > 0.0f) v[i] /= 1.0f + _drag[i];
    rb->SetVelocity(r * v);
}

}  // namespace tether::game
