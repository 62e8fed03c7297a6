// The dash: a stick release throws the character at the ball and prepares; reaching the ball
// starts the dash proper (invincible, its own drag); EndDash gives running back after a delay.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/physics/LayerCheck.h"
#include "game/gameplay/player/AddForceComponent.h"
#include "game/gameplay/player/BallArrowController.h"
#include "game/gameplay/player/Cooldown.h"
#include "game/gameplay/player/MoveComponent.h"

namespace tether::game {

class PlayerDashManager : public Component, public SingleInstance<PlayerDashManager> {
public:
    static constexpr const char* IsDashingKey = "isDashing";

    /// The dash manager created last, or null once it is gone.

    bool IsInDash() const { return _isInDash; }
    bool IsPreparing() const { return _isPreparing; }
    const Cooldown& DashCooldown() const { return _dashCooldown; }

    /// Throws the character toward the ball and sets "isDashing".
    void PrepareToDash();
    /// Starts the dash proper: invincible, dash drag, `_onDashStart`; ignored during a dash.
    void StartDash();
    /// Gives up a preparation and lets the character run again.
    void StopPreparation();
    /// Ends the dash; running, drag and `_onDashEnd` return after `_endDashDelay`.
    void EndDash();

    TETHER_BINDING(PlayerDashManager);

    /// Linear drag of the body during the dash.
    float _dragInDash = 0.0f;
    Ref<Transform> _ball;
    /// Pause between the end of the dash and the return of running (s).
    float _endDashDelay = 0.0f;
    Cooldown _dashCooldown;
    /// The player's trigger that counts contact with the ball.
    Ref<LayerCheck> _touchBallCheck;
    WiredEvent<> _onDashStart;
    WiredEvent<> _onDashEnd;
    /// Raised when a throw at the ball ends without reaching it.
    WiredEvent<> _onMissedBall;
    /// Longest preparation before the character runs again (s).
    float _inPreparationModeDelay = 0.5f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnStickDown();
    void OnStickUp();
    double Now() const;
    void SetDashing(bool value);
    void SetRunning(bool value);
    Routine Co_StartGrow();
    Routine Co_EndDash();

    Ref<Rigidbody> _rb;
    Ref<AddForceComponent> _addForceComponent;
    Ref<MoveComponent> _moveComponent;
    Ref<HealthComponent> _health;
    Ref<Animator> _animator;
    Ref<BallArrowController> _ballArrowController;
    float _originalDrag = 0.0f;
    bool _isInDash = false;
    bool _isPreparing = false;
    float _inPreparationModeSpent = 0.0f;
};

}  // namespace tether::game
