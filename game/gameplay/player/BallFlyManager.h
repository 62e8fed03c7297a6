// Switches the ball into flight (lighter, its own drag, extra gravity, per-axis damping),
// launches it and the player along the player-to-ball line, records its velocity of the
// last two physics steps, and ends the flight once the ball has died down.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/player/AddForceComponent.h"
#include "game/gameplay/player/CustomLinearDrag.h"
#include "game/gameplay/player/ExtraGravityComponent.h"
#include "game/gameplay/player/IPreviousVelocityProvider.h"
#include "game/gameplay/player/Player.h"

namespace tether::game {

class BallFlyManager : public Component, public IPreviousVelocityProvider {
public:
    /// A flight ends by itself no earlier than this long after its start (s).
    static constexpr float kMinFlightTime = 2.0f;
    /// ...and only once the recorded speed is at most this (m/s).
    static constexpr float kRestSpeed = 0.005f;

    /// Starts a flight and launches the ball and the player; ignored during a flight.
    void StartFly();
    /// Ends the flight and restores the resting body; runs in full even when resting.
    void EndFly();
    bool IsFlying() const { return _isFlying; }
    Vec3 PreviousFrameVelocity() const override { return _previousFrameVelocity; }
    Vec3 CurrentFrameVelocity() const { return _currentFrameVelocity; }

    TETHER_BINDING(BallFlyManager);

    /// Mass (kg) and linear drag of the ball in flight.
    float _massInAir = 0.0f;
    float _dragInAir = 0.0f;
    WiredEvent<> _onFlyStart;
    WiredEvent<> _onFlyEnd;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void SetModifiersEnabled(bool enabled);

    Ref<Rigidbody> _rb;
    Ref<AddForceComponent> _addForceComponent;
    Ref<ExtraGravityComponent> _extraGravity;
    Ref<CustomLinearDrag> _customLinearDrag;
    Ref<Player> _player;
    Ref<AddForceComponent> _playerAddForceComponent;
    float _originalMass = 1.0f;
    float _originalDrag = 0.0f;
    bool _isFlying = false;
    Vec3 _previousFrameVelocity{0.0f};
    Vec3 _currentFrameVelocity{0.0f};
    float _timeAfterFlyStarted = 0.0f;
};

}  // namespace tether::game
