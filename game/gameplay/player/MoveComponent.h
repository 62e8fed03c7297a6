// Runs the player where the stick points during the action phase, reports stick pushes and
// releases, and keeps the character on its leash around the ball.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/gameplay/player/UiControls.h"

namespace tether::game {

class MoveComponent : public Component, public SingleInstance<MoveComponent> {
public:
    static constexpr const char* IsRunningKey = "isRunning";

    /// The move component created last, or null once it is gone.

    /// True once the controls are found and the stick is off its rest position.
    bool IsMoving() const;
    /// Allows or stops running; the dash turns it off and back on.
    void SetMovementEnabled(bool value) { _isMovementEnabled = value; }
    bool IsMovementEnabled() const { return _isMovementEnabled; }
    /// True once the release handler listens to the stick.
    bool IsListeningToStick() const { return _listening; }

    /// Raised on every release of the stick once the controls are found.
    Event<> OnStickUp;
    /// Raised in the physics step in which the stick leaves its rest position.
    Event<> OnStickDown;

    TETHER_BINDING(MoveComponent);

    /// Running speed at full stick (m/s).
    float _speed = 0.0f;
    Ref<Transform> _ball;
    /// Leash length around the ball in the ground plane (m).
    float _maxDistanceToBall = 0.0f;
    /// How far the player may drop below the ball before being set down on it again (m); 0
    /// never. Squeezed between the ball and a corner, or dragged by the leash into a wall, a
    /// body can be pushed out under the ground, where no throw reaches the ball.
    float _maxDropBelowBall = 0.0f;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    Vec2 MoveDir() const;
    void KeepOnLeash();
    Routine Co_DetectControls();

    Ref<UiControls> _controls;
    Ref<Joystick> _joystick;  // the stick the release handler is subscribed to
    Ref<Rigidbody> _rb;
    Ref<Animator> _animator;
    float _previousMagnitude = 0.0f;
    bool _isMovementEnabled = false;
    bool _isGameStarted = false;
    bool _listening = false;
};

}  // namespace tether::game
