// The shot timer runs only while the shooter is on screen and able to shoot.
#include "game/gameplay/creatures/SimpleRangeEnemy.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tether::game {

// Splits each shot between the frame update and an animation event. While visible, TryShoot counts
// time and, once the delay is reached, stores a horizontal aim and sets the animator trigger;
// nothing is launched there. OnShoot launches later along the stored aim.
TETHER_COMPONENT(SimpleRangeEnemy, AbstractSimpleEnemy) {
    TETHER_FIELD(_delayBetweenShots);
    TETHER_FIELD(_shootOnStart);
    TETHER_OP(OnShoot);
}

void SimpleRangeEnemy::OnAwake() {
    _projectileLauncher = GetComponent<ProjectileLauncher>();
}

void SimpleRangeEnemy::OnStart() {
    _canShoot = _shootOnStart;
}

void SimpleRangeEnemy::OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e) {
    AbstractSimpleEnemy::OnPlayerDetected(sender, e);
    // The first shot comes on the first frame the shooter can shoot.
    if (e) _timeFromLastShot = _delayBetweenShots;
}

void SimpleRangeEnemy::OnUpdate() {
    if (_isVisible) TryShoot();
}

void SimpleRangeEnemy::TryShoot() {
    if (!_canShoot) return;
    if (_timeFromLastShot >= _delayBetweenShots) {
        const Transform* target = Target.Get();
        // With no target the previous aim stays and the trigger is still set.
        if (target) {
            const Vec3 d = math::Normalized(target->position() - transform().position());
            // Dropping y shortens the vector, hence the second normalisation: (0.6, 0.8, 0)
            // becomes (0.6, 0, 0), then (1, 0, 0).
            _shootDirection = math::Normalized(Vec3(d.x, 0.0f, d.z));
        }
        if (tether::Animator* a = Animator.Get()) a->SetTrigger(ShootKey);
        _timeFromLastShot = 0.0f;
    }
    // Runs after the reset too, so the trigger frame's own time counts towards the next delay.
    _timeFromLastShot += time().deltaTime;
}

void SimpleRangeEnemy::OnShoot() {
    if (!IsActive) return;
    if (ProjectileLauncher* launcher = _projectileLauncher.Get()) launcher->Launch(_shootDirection);
}

void SimpleRangeEnemy::OnDie() {
    AbstractSimpleEnemy::OnDie();
    if (tether::Animator* a = Animator.Get()) a->SetBool(IsDeadKey, true);
}

}  // namespace tether::game
