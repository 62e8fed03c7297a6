// The arrow's world rotation is written after the ball's pose each frame, about the vertical
// only, so the ball's own spin never reaches it.
#include "game/gameplay/player/ArrowBearing.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(ArrowBearing, Component) {
    TETHER_FIELD(_from);
    TETHER_FIELD(_turnShare);
}

void ArrowBearing::Start() {
    Turn(1.0f);
}

void ArrowBearing::LateUpdate() {
    Turn(math::Clamp01(_turnShare));
}

void ArrowBearing::Turn(float share) {
    const Transform* from = _from.Get();
    if (!from) return;
    const Vec3 p = transform().position();
    const Vec3 q = from->position();
    const Vec3 away(p.x - q.x, 0.0f, p.z - q.z);
    // Standing right on the ball gives no bearing: the arrow keeps the one it had.
    if (!math::IsApproxZero(away)) {
        const Quat wanted = math::LookRotation(math::Normalized(away));
        _bearing = _hasBearing ? math::Nlerp(_bearing, wanted, share) : wanted;
        _hasBearing = true;
    }
    if (_hasBearing) transform().SetRotation(_bearing);
}

}  // namespace tether::game
