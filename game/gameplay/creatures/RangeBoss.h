// The range boss: it stands in its arena and shoots rows of projectiles at the player while
// invincible, then walks in a straight line to a random point of the arena, the only time it
// can be hurt, with a marker on the ground where it is going. Its shooting follows its
// animation: the clip's events reach it through a ShooterDispatcher.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Event.h"
#include "engine/core/Project.h"
#include "game/gameplay/creatures/AbstractBoss.h"
#include "game/gameplay/creatures/IShoot.h"
#include "game/gameplay/creatures/LookAtTargetComponent.h"
#include "game/gameplay/creatures/ProjectileLauncher.h"

namespace tether::game {

class RangeBoss : public AbstractBoss, public IShoot {
public:
    static constexpr const char* HasDiedKey = "hasDied";
    static constexpr const char* ShootKey = "shoot";
    static constexpr const char* IsWalkingKey = "isWalking";
    /// Height of the destination marker above the ground (m), whatever the boss's height.
    static constexpr float kMarkerHeight = 0.1f;

    /// The shooting animation's release moment: one projectile flies at the player, level.
    void OnShoot() override;
    /// The shooting animation has played out: the shot is over.
    void OnShootComplete() override;

    /// Shots fired in the current row.
    int ShotsInRow() const { return _shotsInRow; }
    /// The marker of the move under way; null otherwise.
    GameObject* DestinationInstance() const { return _destinationInstance.Get(); }
    /// A shot or a move is under way.
    bool IsBusy() const { return IsRoutineRunning(_routine); }
    bool IsMoving() const { return _isMoving; }

    TETHER_BINDING(RangeBoss);

    /// Shots in one row before the boss walks.
    int _shotsBeforeMove = 0;
    /// Pause after each shot that does not end a row (s).
    float _delayBetweenShots = 0.0f;
    /// Length of one walk (s).
    float _movementTime = 0.0f;
    /// Longest walk (m).
    float _maxMovementDistance = 0.0f;
    /// Longest time the boss stays invincible before it must walk (s), counted from the
    /// row's first shot: a shooting animation that never reports its end, or a row that can
    /// never be complete (`_shotsBeforeMove` of 0 or less), ends there instead of keeping
    /// the boss invincible for good.
    float _maxInvincibleTime = 8.0f;
    /// Placed on the ground at each walk's destination and removed when the walk ends.
    TemplateRef _destinationPointTemplate;
    /// Turns the boss toward its destination while it walks.
    Ref<LookAtTargetComponent> _lookAtDestination;
    WiredEvent<> _onStartShoot;
    WiredEvent<> _onStartMove;
    WiredEvent<> _onEndMove;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e) override;
    void OnDie() override;
    void OnDisable() override;

private:
    Routine Co_Shoot();
    Routine Co_Move();
    Vec3 GetDestination();
    /// The invincible phase has lasted as long as it may.
    bool InvinciblePhaseOver() const;
    void DestroyMarker();

    Ref<ProjectileLauncher> _projectileLauncher;
    Ref<LookAtTargetComponent> _lookAtPlayerComponent;
    int _shotsInRow = 0;
    bool _canShoot = false;
    bool _canMove = false;
    bool _isShootComplete = false;
    bool _isMoving = false;
    Ref<GameObject> _destinationInstance;
    RoutineHandle _routine;
    double _invincibleSince = 0.0;
    bool _warnedCutShort = false;
};

}  // namespace tether::game
