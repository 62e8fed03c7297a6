// One routine at a time: a shot (invincible, waiting for the animation, then a pause) or a
// walk (vulnerable, placed along a straight line each frame). The invincible phase is capped,
// so no animation or tuning can leave the boss unbeatable.
#include "game/gameplay/creatures/RangeBoss.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/gameplay/utils/TransformExtensions.h"

#include <algorithm>

namespace tether::game {

TETHER_COMPONENT(RangeBoss, AbstractBoss) {
    TETHER_FIELD(_shotsBeforeMove);
    TETHER_FIELD(_delayBetweenShots);
    TETHER_FIELD(_movementTime);
    TETHER_FIELD(_maxMovementDistance);
    TETHER_FIELD(_maxInvincibleTime);
    TETHER_FIELD(_destinationPointTemplate);
    TETHER_FIELD(_lookAtDestination);
    TETHER_FIELD(_onStartShoot);
    TETHER_FIELD(_onStartMove);
    TETHER_FIELD(_onEndMove);
}

void RangeBoss::OnAwake() {
    AbstractBoss::OnAwake();
    _projectileLauncher = gameObject().GetComponentInParent<ProjectileLauncher>();
    _lookAtPlayerComponent = GetComponent<LookAtTargetComponent>();
}

void RangeBoss::OnStart() {
    AbstractBoss::OnStart();
    if (_shotsBeforeMove <= 0)
        Log::Warning("RangeBoss on ", gameObject().Path(), ": _shotsBeforeMove is ",
                     _shotsBeforeMove, ", so no row is ever complete; each row ends after ",
                     _maxInvincibleTime, " s (_maxInvincibleTime)");
}

void RangeBoss::OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e) {
    AbstractBoss::OnPlayerDetected(sender, e);
    _canShoot = true;
}

void RangeBoss::OnUpdate() {
    // Shooting is asked first, so it wins when both are allowed.
    if (_canShoot && !IsRoutineRunning(_routine)) {
        _routine = StartRoutine(Co_Shoot());
        return;
    }
    if (_canMove && !IsRoutineRunning(_routine)) _routine = StartRoutine(Co_Move());
}

bool RangeBoss::InvinciblePhaseOver() const {
    return time().time - _invincibleSince >= static_cast<double>(_maxInvincibleTime);
}

Routine RangeBoss::Co_Shoot() {
    _onStartShoot.Invoke();
    _canShoot = false;
    if (HealthComponent* health = Health.Get()) health->Invincible().Retain(this);
    if (_shotsInRow == 0) _invincibleSince = time().time;  // the row's first shot
    _shotsInRow += 1;
    if (tether::Animator* a = Animator.Get()) a->SetTrigger(ShootKey);
    _isShootComplete = false;

    // The animation says when the shot is over.
    while (!_isShootComplete) {
        if (InvinciblePhaseOver()) {
            // A whole phase spent on the row's first shot: its clip never reports the end.
            if (_shotsInRow == 1 && !_warnedCutShort) {
                _warnedCutShort = true;
                Log::Warning("RangeBoss on ", gameObject().Path(),
                             ": the shooting animation did not report its end (ShootComplete) "
                             "within ",
                             _maxInvincibleTime, " s; the boss walks");
            }
            break;
        }
        co_await WaitFrame{};
    }

    if (_shotsInRow != _shotsBeforeMove && !InvinciblePhaseOver()) {
        // The pause never runs past the end of the invincible phase.
        const double left =
            static_cast<double>(_maxInvincibleTime) - (time().time - _invincibleSince);
        co_await WaitSeconds{std::clamp(static_cast<double>(_delayBetweenShots), 0.0, left)};
        if (!InvinciblePhaseOver()) {
            _canShoot = true;
            _routine = {};
            co_return;
        }
    }
    // The row is complete: the next frame starts the walk.
    _canMove = true;
    _routine = {};
}

void RangeBoss::OnShoot() {
    // A dead boss fires nothing, even when its animation was already under way.
    if (!IsActive) return;
    ProjectileLauncher* launcher = _projectileLauncher.Get();
    const Transform* target = Target.Get();
    if (!launcher || !target) return;
    // Level, whatever the height difference to the player.
    launcher->Launch(TransformExtensions::DirectionTo(transform(), *target));
}

void RangeBoss::OnShootComplete() {
    _isShootComplete = true;
}

Vec3 RangeBoss::GetDestination() {
    const float x = random().Range(BottomLeft.x, TopRight.x);
    const float z = random().Range(BottomLeft.z, TopRight.z);
    return {x, transform().position().y, z};
}

Routine RangeBoss::Co_Move() {
    _onStartMove.Invoke();
    _isMoving = true;
    if (HealthComponent* health = Health.Get()) health->Invincible().Release(this);
    const Vec3 start = transform().position();
    Vec3 destination = GetDestination();
    // A far point is walked toward, no farther than the longest walk.
    if (glm::length(destination - start) > _maxMovementDistance)
        destination = start + TransformExtensions::DirectionTo(transform(), destination) *
                                  _maxMovementDistance;

    const Vec3 marker(destination.x, kMarkerHeight, destination.z);
    DestroyMarker();
    if (SceneLoader* loader = engine().loader(); loader && !_destinationPointTemplate.empty())
        _destinationInstance = Ref<GameObject>(
            loader->Instantiate(_destinationPointTemplate.path, marker, Quat(1, 0, 0, 0), nullptr));

    if (LookAtTargetComponent* look = _lookAtPlayerComponent.Get()) look->SetEnabled(false);
    if (LookAtTargetComponent* look = _lookAtDestination.Get()) {
        look->UpdateTargetPosition(marker);
        look->SetEnabled(true);
    }
    if (tether::Animator* a = Animator.Get()) a->SetBool(IsWalkingKey, true);

    // Straight along the line, placed directly each frame.
    float elapsed = 0.0f;
    while (elapsed < _movementTime) {
        transform().SetPosition(start + (destination - start) *
                                            std::clamp(elapsed / _movementTime, 0.0f, 1.0f));
        elapsed += time().deltaTime;
        co_await WaitFrame{};
    }

    transform().SetPosition(destination);
    DestroyMarker();
    _canShoot = true;
    _shotsInRow = 0;
    _isMoving = false;
    if (tether::Animator* a = Animator.Get()) a->SetBool(IsWalkingKey, false);
    if (LookAtTargetComponent* look = _lookAtPlayerComponent.Get()) look->SetEnabled(true);
    if (LookAtTargetComponent* look = _lookAtDestination.Get()) {
        look->UpdateTargetPosition(Vec3(0.0f));
        look->SetEnabled(false);
    }
    _onEndMove.Invoke();
    _routine = {};
}

void RangeBoss::OnDie() {
    AbstractBoss::OnDie();
    StopAllRoutines();
    _routine = {};
    _isMoving = false;
    if (tether::Animator* a = Animator.Get()) a->SetBool(HasDiedKey, true);
    if (NavMeshAgent* agent = Agent.Get())
        if (agent->isActiveAndEnabled()) agent->ResetPath();
    DestroyMarker();
}

void RangeBoss::OnDisable() {
    // A shot cut short is taken again once the boss is enabled again (a walk cut short starts
    // over by itself): a boss stopped mid-shot must not stand invincible and idle for good.
    if (IsRoutineRunning(_routine) && !_isMoving) _canShoot = true;
    StopAllRoutines();
    _routine = {};
    _isMoving = false;
    DestroyMarker();
}

void RangeBoss::DestroyMarker() {
    if (GameObject* marker = _destinationInstance.Get())
        if (!marker->IsDestroying()) scene().Destroy(*marker);
    _destinationInstance.Reset();
}

}  // namespace tether::game
