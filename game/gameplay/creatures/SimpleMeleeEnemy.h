// A chaser: once it has seen the player and play has begun, it walks after the player over
// the navigation mesh, planning a new path every 30 frames; it stops when it dies. Its
// contact damage is level data. When more chasers want the player than fit round it, those
// the player's attack places hold back walk to their waiting places instead.
#pragma once

#include "engine/core/Binding.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "game/gameplay/creatures/AbstractSimpleEnemy.h"
#include "game/gameplay/creatures/AttackPlaces.h"

#include <memory>

namespace tether::game {

class SimpleMeleeEnemy : public AbstractSimpleEnemy {
public:
    static constexpr const char* IsDeadKey = "isDead";
    static constexpr const char* IsActiveKey = "isActive";
    /// Every chaser plans its path on frames that are multiples of this.
    static constexpr int kReplanFrames = 30;

    TETHER_BINDING(SimpleMeleeEnemy);

    /// Walking speed given to the agent (m/s).
    float _speed = 0.0f;
    /// How far beyond the target's edge the chaser's touch reaches (m): its hit zone's radius.
    /// With its agent's radius it sets how many chasers strike the target at once.
    float _strikeReach = 0.65f;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e) override;
    void OnStartActionPhase() override;
    void OnDie() override;

private:
    Ref<NavMeshAgent> _agent;
    Ref<AttackPlaces> _places;
    std::unique_ptr<NavMeshPath> _path;
};

}  // namespace tether::game
