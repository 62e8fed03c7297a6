// Stick handlers, the preparation timeout and the dash's start and end.
#include "game/gameplay/player/PlayerDashManager.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/utils/TransformExtensions.h"

namespace tether::game {

TETHER_COMPONENT(PlayerDashManager, Component) {
    TETHER_FIELD(_dragInDash);
    TETHER_FIELD(_ball);
    TETHER_FIELD(_endDashDelay);
    TETHER_FIELD(_dashCooldown);
    TETHER_FIELD(_touchBallCheck);
    TETHER_FIELD(_onDashStart);
    TETHER_FIELD(_onDashEnd);
    TETHER_FIELD(_onMissedBall);
    TETHER_FIELD(_inPreparationModeDelay);
    TETHER_OP(PrepareToDash);
    TETHER_OP(StartDash);
    TETHER_OP(StopPreparation);
    TETHER_OP(EndDash);
}

void PlayerDashManager::Awake() {
    SetInstance();
    _rb = GetComponent<Rigidbody>();
    _addForceComponent = GetComponent<AddForceComponent>();
    _moveComponent = GetComponent<MoveComponent>();
    _health = GetComponent<HealthComponent>();
    _animator = gameObject().GetComponentInChildren<Animator>();
    if (Transform* ball = _ball.Get())
        _ballArrowController = ball->gameObject().GetComponentInChildren<BallArrowController>(true);
}

// The body's drag is remembered before any dash changes it; Co_EndDash puts this value back.
void PlayerDashManager::Start() {
    if (Rigidbody* rb = _rb.Get()) _originalDrag = rb->drag();
    if (MoveComponent* move = _moveComponent.Get()) {
        move->OnStickUp.Subscribe(this, [this] { OnStickUp(); });
        move->OnStickDown.Subscribe(this, [this] { OnStickDown(); });
    }
}

double PlayerDashManager::Now() const {
    return time().time;
}

void PlayerDashManager::SetDashing(bool value) {
    if (Animator* a = _animator.Get()) a->SetBool(IsDashingKey, value);
}

void PlayerDashManager::SetRunning(bool value) {
    if (MoveComponent* move = _moveComponent.Get()) move->SetMovementEnabled(value);
}

void PlayerDashManager::OnStickDown() {
    // Arrow grows started by earlier pushes keep waiting too.
    if (!_isInDash && !_isPreparing) StartRoutine(Co_StartGrow());
}

// A push made during the cooldown is held rather than dropped: the cooldown is polled each frame
// and the arrow grows once it has run out.
Routine PlayerDashManager::Co_StartGrow() {
    while (!_dashCooldown.IsReady(Now())) co_await WaitFrame{};
    if (BallArrowController* arrow = _ballArrowController.Get()) arrow->Grow();
}

void PlayerDashManager::OnStickUp() {
    // A refused release changes nothing, not even the cooldown.
    if (!_dashCooldown.IsReady(Now()) || _isInDash || _isPreparing) return;
    if (BallArrowController* arrow = _ballArrowController.Get()) arrow->Shrink();
    // Set before the throw because StartDash, which may run further down in this same call, clears
    // it; set afterwards, it would leave a running dash marked as preparing.
    _isPreparing = true;
    // Running writes the body's velocity in every physics step and would wipe out the throw's
    // impulse, so it goes off first.
    SetRunning(false);
    PrepareToDash();
    // Already touching the ball, the character skips the wait and dashes at once.
    if (const LayerCheck* touch = _touchBallCheck.Get(); touch && touch->IsTouchingLayer())
        StartDash();
    // The cooldown counts from the release, not from the end of the dash: a length of 2 s and a
    // release at 10 s make it ready at 12 s.
    _dashCooldown.Reset(Now());
}

// Does not mark the preparation itself; OnStickUp does that, so a call from elsewhere starts no
// timeout. Without a ball or a force component there is no impulse, but "isDashing" is still set.
void PlayerDashManager::PrepareToDash() {
    if (const Transform* ball = _ball.Get())
        if (AddForceComponent* force = _addForceComponent.Get())
            force->AddImpulseTowards(TransformExtensions::DirectionTo(transform(), *ball));
    SetDashing(true);
}

// Adds up scaled time only while preparing. StartDash and StopPreparation clear the flag, which
// keeps a preparation they ended from being reported as a miss.
void PlayerDashManager::Update() {
    if (!_isPreparing) {
        _inPreparationModeSpent = 0.0f;
        return;
    }
    _inPreparationModeSpent += time().deltaTime;
    if (_inPreparationModeSpent >= _inPreparationModeDelay) {
        // Missed the ball: run again. "isDashing" stays as it was.
        _isPreparing = false;
        SetRunning(true);
        _onMissedBall.Invoke();
    }
}

// Unlike the timeout in Update, this raises no _onMissedBall; "isDashing" is left as it was here
// too.
void PlayerDashManager::StopPreparation() {
    _isPreparing = false;
    SetRunning(true);
}

// The early return keeps Retain to one call per dash, matched by the single Release in EndDash
// under the same key, this.
void PlayerDashManager::StartDash() {
    if (_isInDash) return;
    _isInDash = true;
    _isPreparing = false;
    SetDashing(true);
    if (HealthComponent* h = _health.Get()) h->Invincible().Retain(this);
    if (Rigidbody* rb = _rb.Get()) rb->SetDrag(_dragInDash);
    _onDashStart.Invoke();
}

// Invincibility and "isDashing" end right away, while running, the old drag and _onDashEnd are
// left to the routine. From here on IsInDash is already false, even during the delay.
void PlayerDashManager::EndDash() {
    if (!_isInDash) return;
    _isInDash = false;
    SetDashing(false);
    if (HealthComponent* h = _health.Get()) h->Invincible().Release(this);
    StartRoutine(Co_EndDash());
}

Routine PlayerDashManager::Co_EndDash() {
    // A delay of zero skips the wait altogether.
    if (_endDashDelay != 0.0f) co_await WaitSeconds{_endDashDelay};
    SetRunning(true);
    if (Rigidbody* rb = _rb.Get()) rb->SetDrag(_originalDrag);
    _onDashEnd.Invoke();
}

}  // namespace tether::game
