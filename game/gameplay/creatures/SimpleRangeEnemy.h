// A shooter: stands still and, while it is on screen, triggers its shooting animation at a
// fixed rhythm; the animation's release moment fires the projectile along the direction
// fixed when the trigger was set.
#pragma once

#include "engine/core/Binding.h"
#include "game/gameplay/creatures/AbstractSimpleEnemy.h"
#include "game/gameplay/creatures/ProjectileLauncher.h"

namespace tether::game {

class SimpleRangeEnemy : public AbstractSimpleEnemy {
public:
    static constexpr const char* ShootKey = "shoot";
    static constexpr const char* IsDeadKey = "isDead";

    /// The shooting animation's release moment: fires one projectile. A dead shooter fires
    /// nothing, even when its animation was already under way.
    void OnShoot();

    Vec3 ShootDirection() const { return _shootDirection; }
    float TimeFromLastShot() const { return _timeFromLastShot; }

    TETHER_BINDING(SimpleRangeEnemy);

    /// Least time between two shot triggers (s).
    float _delayBetweenShots = 0.0f;
    /// Whether this enemy shoots at all.
    bool _shootOnStart = true;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e) override;
    void OnDie() override;

private:
    void TryShoot();

    Ref<ProjectileLauncher> _projectileLauncher;
    bool _canShoot = false;
    float _timeFromLastShot = 0.0f;
    Vec3 _shootDirection{0.0f};
};

}  // namespace tether::game
