// Straight flight with an end: no gravity, no homing.
#include "game/gameplay/creatures/Projectile.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace tether::game {

// Kept so that whoever looks for the shots in flight (the built-in player, every frame) needs
// no scene walk.
TETHER_LIVE_LIST(Projectile)

TETHER_COMPONENT(Projectile, Component) {
    TETHER_FIELD_RANGE(_speed, 0, 1000);  // m/s
    TETHER_FIELD(_rigidbody);
    TETHER_FIELD(_lifetime);
}

void Projectile::FixedUpdate() {
    if (_ended) return;
    Rigidbody* body = _rigidbody.Get();
    const float step = time().fixedDeltaTime;
    Vec3 p = transform().position();
    if (body) {
        p = body->position() + _direction * (_speed * step);
        body->MovePosition(p);
    }
    _age += step;
    if ((_lifetime > 0.0f && _age >= _lifetime) || HasLeftLevel(p)) {
        _ended = true;
        scene().Destroy(gameObject());
    }
}

bool Projectile::HasLeftLevel(const Vec3& p) const {
    if (!_levelBounds) return false;
    const Vec3 lo = _levelBounds->min(), hi = _levelBounds->max();
    // Height does not count upward (shots fly above the ground), only a fall below it.
    return p.x < lo.x || p.x > hi.x || p.z < lo.z || p.z > hi.z || p.y < lo.y - 1.0f;
}

}  // namespace tether::game
