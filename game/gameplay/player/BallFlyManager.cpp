// The flight's start, per-step velocity record, end test and end.
#include "game/gameplay/player/BallFlyManager.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/player/Player.h"
#include "game/gameplay/utils/TransformExtensions.h"

namespace tether::game {

TETHER_COMPONENT(BallFlyManager, Component) {
    TETHER_FIELD(_massInAir);
    TETHER_FIELD(_dragInAir);
    TETHER_FIELD(_onFlyStart);
    TETHER_FIELD(_onFlyEnd);
    TETHER_OP(StartFly);
    TETHER_OP(EndFly);
}

void BallFlyManager::Awake() {
    _rb = GetComponent<Rigidbody>();
    _addForceComponent = GetComponent<AddForceComponent>();
    _extraGravity = GetComponent<ExtraGravityComponent>();
    _customLinearDrag = GetComponent<CustomLinearDrag>();
}

void BallFlyManager::Start() {
    if (Rigidbody* rb = _rb.Get()) {
        _originalMass = rb->mass();
        _originalDrag = rb->drag();
    }
    _player = Player::Instance();
    if (Player* p = _player.Get()) _playerAddForceComponent = p->GetComponent<AddForceComponent>();
}

void BallFlyManager::SetModifiersEnabled(bool enabled) {
    if (ExtraGravityComponent* g = _extraGravity.Get()) g->SetEnabled(enabled);
    if (CustomLinearDrag* d = _customLinearDrag.Get()) d->SetEnabled(enabled);
}

void BallFlyManager::StartFly() {
    if (_isFlying) return;
    _timeAfterFlyStarted = 0.0f;
    _isFlying = true;
    SetModifiersEnabled(true);
    // The mass changes before the impulses, so the launch speed is force / mass in the air.
    if (Rigidbody* rb = _rb.Get()) {
        _originalMass = rb->mass();
        rb->SetMass(_massInAir);
        rb->SetDrag(_dragInAir);
    }
    if (const Player* player = _player.Get()) {
        const Vec3 d = TransformExtensions::DirectionTo(player->transform(), transform());
        if (AddForceComponent* ball = _addForceComponent.Get()) ball->AddImpulseTowards(d);
        // The player follows along the same line, without the ball's aim bending it.
        if (AddForceComponent* p = _playerAddForceComponent.Get()) p->AddImpulseTowards(d);
    }
    _onFlyStart.Invoke();
    // A wall met in the flight's first steps turns the launch, not the rest before it: left
    // at the last flight's end, the records would stop the ball dead against it.
    if (const Rigidbody* rb = _rb.Get())
        _previousFrameVelocity = _currentFrameVelocity = rb->velocity();
}

void BallFlyManager::EndFly() {
    _isFlying = false;
    SetModifiersEnabled(false);
    if (Rigidbody* rb = _rb.Get()) {
        rb->SetMass(_originalMass);
        rb->SetDrag(_originalDrag);
    }
    _onFlyEnd.Invoke();
}

void BallFlyManager::FixedUpdate() {
    if (!_isFlying) return;
    _previousFrameVelocity = _currentFrameVelocity;
    if (const Rigidbody* rb = _rb.Get()) _currentFrameVelocity = rb->velocity();
}

void BallFlyManager::Update() {
    _timeAfterFlyStarted += time().deltaTime;
    // The recorded velocity of the last physics step decides, not the live one.
    if (_timeAfterFlyStarted >= kMinFlightTime &&
        glm::length(_currentFrameVelocity) <= kRestSpeed && _isFlying)
        EndFly();
}

}  // namespace tether::game
