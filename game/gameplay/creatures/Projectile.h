// A shot: flies in a straight line at constant speed, moved through its rigid body every
// physics step. A shot that meets nothing still ends: when its lifetime runs out, or when it
// leaves the level's ground footprint.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Rigidbody.h"

#include <optional>

namespace tether::game {

class Projectile : public Component {
public:
    /// The flight direction (the launchers pass unit vectors).
    Vec3 Direction() const { return _direction; }
    void SetDirection(Vec3 direction) { _direction = direction; }
    /// The region the shot may fly in (world); outside it, horizontally, the shot ends.
    void SetLevelBounds(const Bounds& bounds) { _levelBounds = bounds; }
    float Age() const { return _age; }

    TETHER_BINDING(Projectile);

    /// Flight speed (m/s).
    float _speed = 0.0f;
    Ref<Rigidbody> _rigidbody;
    /// Seconds after which the shot ends by itself; 0 or less: never.
    float _lifetime = 6.0f;

protected:
    void FixedUpdate() override;

private:
    bool HasLeftLevel(const Vec3& p) const;

    Vec3 _direction{0.0f};
    std::optional<Bounds> _levelBounds;
    float _age = 0.0f;
    bool _ended = false;
};

}  // namespace tether::game
