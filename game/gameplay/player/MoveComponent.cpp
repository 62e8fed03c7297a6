// Stick sampling in physics steps, the controls' detection, and the leash in every frame.
#include "game/gameplay/player/MoveComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"

#include <cmath>

namespace tether::game {

TETHER_COMPONENT(MoveComponent, Component) {
    TETHER_FIELD_RANGE(_speed, 0, 1000);  // m/s
    TETHER_FIELD(_ball);
    TETHER_FIELD(_maxDistanceToBall);
    TETHER_FIELD(_maxDropBelowBall);
    TETHER_OP(SetMovementEnabled);
}

void MoveComponent::Awake() {
    SetInstance();
    _rb = GetComponent<Rigidbody>();
    _animator = gameObject().GetComponentInChildren<Animator>();
}

void MoveComponent::Start() {
    if (GameManager* gm = GameManager::Instance())
        gm->OnStartActionPhase.Subscribe(this, [this] { _isGameStarted = true; });
    StartRoutine(Co_DetectControls());
}

Routine MoveComponent::Co_DetectControls() {
    while (!_isMovementEnabled) {
        _controls = UiControls::Instance();
        if (_controls) _isMovementEnabled = true;
        co_await WaitFrame{};
    }
    // Running may have been switched on from outside before the controls existed; keep
    // looking for them, or the stick's releases would never reach the dash.
    while (!_controls || !_controls->JoystickMove()) {
        if (!_controls) _controls = UiControls::Instance();
        if (_controls && _controls->JoystickMove()) break;
        co_await WaitFrame{};
    }
    if (_rb) _rb->SetVelocity(Vec3(0.0f));
    _joystick = _controls->JoystickMove();
    _joystick->OnRelease.Subscribe(this, [this] { OnStickUp.Raise(); });
    _listening = true;
}

Vec2 MoveComponent::MoveDir() const {
    const UiControls* c = _controls.Get();
    return c ? c->MoveDir() : Vec2(0.0f);
}

bool MoveComponent::IsMoving() const {
    if (!_controls) return false;
    const Vec2 d = MoveDir();
    return d.x * d.x + d.y * d.y >= math::kApproxSqrEpsilon;
}

void MoveComponent::FixedUpdate() {
    if (!_isGameStarted) return;
    if (!_isMovementEnabled) {
        // Zeroed so that a stick still held when running returns counts as a new push. The
        // velocity is left alone in this branch, which lets the dash's impulse carry the body.
        _previousMagnitude = 0.0f;
        return;
    }
    const float m = glm::length(MoveDir());
    if (m != 0.0f && _previousMagnitude == 0.0f) OnStickDown.Raise();
    // Read again: a stick-down listener may have changed what running does.
    const Vec2 d = MoveDir();
    if (Animator* a = _animator.Get())
        a->SetBool(IsRunningKey, !math::IsApproxZero(Vec3(d.x, 0.0f, d.y)));
    // Replaces the whole velocity, vertical part included. A stick at (0.6, 0.8) with a speed of 5
    // gives (3, 0, 4).
    if (Rigidbody* rb = _rb.Get()) rb->SetVelocity(Vec3(d.x * _speed, 0.0f, d.y * _speed));
    _previousMagnitude = m;
}

void MoveComponent::Update() {
    KeepOnLeash();
    if (engine().debugDraw().enabled() && _ball)
        engine().debugDraw().DrawWireSphere(_ball->position(), _maxDistanceToBall,
                                            Color{0.0f, 1.0f, 0.0f, 1.0f});
}

void MoveComponent::KeepOnLeash() {
    const Transform* ball = _ball.Get();
    if (!ball) return;
    const Vec3 p = transform().position();
    const Vec3 b = ball->position();
    if (_maxDropBelowBall > 0.0f && p.y < b.y - _maxDropBelowBall) {
        // Fallen out of the level: back on top of the ball, from where it rolls off.
        transform().SetPosition({b.x, b.y + _maxDropBelowBall, b.z});
        if (Rigidbody* rb = _rb.Get()) rb->SetVelocity(Vec3(0.0f));
        return;
    }
    const Vec3 flat(p.x - b.x, 0.0f, p.z - b.z);
    if (glm::length(flat) <= _maxDistanceToBall) return;
    const Vec3 n = math::Normalized(flat);
    transform().SetPosition({b.x + n.x * _maxDistanceToBall, p.y, b.z + n.z * _maxDistanceToBall});
}

}  // namespace tether::game
