// The agent never turns the chaser; what it faces is up to its level data.
#include "game/gameplay/creatures/SimpleMeleeEnemy.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(SimpleMeleeEnemy, AbstractSimpleEnemy) {
    TETHER_FIELD_RANGE(_speed, 0, 1000);      // m/s
    TETHER_FIELD_RANGE(_strikeReach, 0, 100);  // m
}

void SimpleMeleeEnemy::OnAwake() {
    _agent = GetComponent<NavMeshAgent>();
}

void SimpleMeleeEnemy::OnStart() {
    if (NavMeshAgent* agent = _agent.Get()) {
        agent->SetUpdateRotation(false);
        agent->SetSpeed(_speed);
    }
    _path = std::make_unique<NavMeshPath>();
}

void SimpleMeleeEnemy::OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e) {
    AbstractSimpleEnemy::OnPlayerDetected(sender, e);
    AttackPlaces* places = AttackPlaces::Of(Target.Get());
    if (AttackPlaces* before = _places.Get(); before && before != places)
        before->Leave(transform());
    _places = places;
    if (places) {
        const NavMeshAgent* agent = _agent.Get();
        places->Join(transform(), agent ? agent->radius() : 0.0f, _strikeReach);
    }
    if (IsGameStarted)
        if (tether::Animator* a = Animator.Get()) a->SetBool(IsActiveKey, true);
}

void SimpleMeleeEnemy::OnStartActionPhase() {
    AbstractSimpleEnemy::OnStartActionPhase();
    if (IsActive)
        if (tether::Animator* a = Animator.Get()) a->SetBool(IsActiveKey, true);
}

void SimpleMeleeEnemy::OnUpdate() {
    // All chasers plan on the same frames; in between they keep to their last path.
    if (time().frameCount % kReplanFrames != 0) return;
    NavMeshAgent* agent = _agent.Get();
    const Transform* target = Target.Get();
    if (!agent || !target || !_path) return;
    std::optional<Vec3> wait;
    if (AttackPlaces* places = _places.Get()) wait = places->WaitingPlace(transform());
    if (!wait) {
        if (agent->CalculatePath(target->position(), *_path)) agent->SetPath(*_path);
    } else if (agent->CalculatePath(*wait, *_path)) {
        agent->SetPath(*_path);
    } else {
        agent->SetDestination(*wait);  // a place inside a wall: as near to it as the mesh goes
    }
}

void SimpleMeleeEnemy::OnDie() {
    AbstractSimpleEnemy::OnDie();
    if (AttackPlaces* places = _places.Get()) places->Leave(transform());
    _places = nullptr;
    if (tether::Animator* a = Animator.Get()) a->SetBool(IsDeadKey, true);
    if (NavMeshAgent* agent = _agent.Get())
        if (agent->isActiveAndEnabled()) agent->ResetPath();
}

}  // namespace tether::game
