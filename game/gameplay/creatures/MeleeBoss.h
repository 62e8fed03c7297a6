// The melee boss: it follows the player over the navigation mesh and, after every so many hits
// it takes, winds up and dashes at the player, invincible from the wind-up to the dash's end.
// It keeps to its arena: while the player stands outside it, the boss keeps its last course.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Event.h"
#include "engine/nav/NavMeshPath.h"
#include "game/gameplay/creatures/AbstractBoss.h"

#include <memory>

namespace tether::game {

class MeleeBoss : public AbstractBoss {
public:
    static constexpr const char* IsActiveKey = "isActive";
    static constexpr const char* IsInRageKey = "isInRage";
    static constexpr const char* IsDeadKey = "isDead";
    /// The boss takes a new course only on frames that are multiples of this.
    static constexpr int kReplanFrames = 30;

    /// A dash is requested or running (wind-up included).
    bool IsInDash() const { return _isInDash; }
    /// The follow or the dash routine is running.
    bool IsFollowingOrDashing() const { return IsRoutineRunning(_routine); }
    /// Accepted hits counted toward the next dash.
    int HealthLostConsecutively() const { return _healthLostConsecutively; }

    TETHER_BINDING(MeleeBoss);

    /// Agent speed while following (m/s).
    float _followSpeed = 0.0f;
    /// Agent speed while dashing (m/s).
    float _dashSpeed = 0.0f;
    /// Every this many accepted hits the boss dashes; 0 or less: never.
    int _healthLostBeforeDash = 0;
    /// Length of the dash run after the wind-up (s).
    float _dashTime = 0.0f;
    /// The invincible wind-up before the dash run (s).
    float _delayBeforeDash = 0.0f;
    /// Raised each time following starts.
    WiredEvent<> _onStartFollow;
    /// Raised each time a wind-up starts.
    WiredEvent<> _onStartDash;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e) override;
    void OnStartActionPhase() override;
    void OnDie() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDamage();
    Routine Co_Follow();
    Routine Co_Dash();
    void SetAnimatorBool(const char* key, bool value);
    /// The player's position, when the boss has seen the player.
    const Transform* PlayerTransform() const { return Target.Get(); }

    bool _isInDash = false;
    int _healthLostConsecutively = 0;
    RoutineHandle _routine;
    std::unique_ptr<NavMeshPath> _path;
    Subscription _onDamageListener;
};

}  // namespace tether::game
