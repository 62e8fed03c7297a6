// The boss's two routines take turns: following until a dash is asked for, then one wind-up
// and dash, then following again. Only one runs at a time, and a running one is never cut
// short from the frame update.
#include "game/gameplay/creatures/MeleeBoss.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(MeleeBoss, AbstractBoss) {
    TETHER_FIELD_RANGE(_followSpeed, 0, 1000);  // m/s
    TETHER_FIELD_RANGE(_dashSpeed, 0, 1000);
    TETHER_FIELD(_healthLostBeforeDash);
    TETHER_FIELD(_dashTime);
    TETHER_FIELD(_delayBeforeDash);
    TETHER_FIELD(_onStartFollow);
    TETHER_FIELD(_onStartDash);
}

namespace {
// Holds the boss's invincibility for as long as the dash routine lives: a dash that ends in
// any way (run out, or stopped with the boss) lets go of the lock.
struct HeldLock {
    Ref<HealthComponent> health;
    const void* holder;
    HeldLock(Ref<HealthComponent> h, const void* who) : health(std::move(h)), holder(who) {
        if (HealthComponent* hc = health.Get()) hc->Invincible().Retain(holder);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void Release() {
        if (HealthComponent* hc = health.Get()) hc->Invincible().Release(holder);
        health = {};
    }
    ~HeldLock() { Release(); }
};
}  // namespace

void MeleeBoss::OnStart() {
    AbstractBoss::OnStart();
    if (HealthComponent* h = Health.Get())
        _onDamageListener = h->OnDamage.AddListener(this, [this] { OnDamage(); });
    _path = std::make_unique<NavMeshPath>();
}

void MeleeBoss::OnEnable() {
    // Back from being switched off: count hits again (the first time, the start subscribes).
    if (HasStarted() && !_onDamageListener)
        if (HealthComponent* h = Health.Get())
            _onDamageListener = h->OnDamage.AddListener(this, [this] { OnDamage(); });
}

void MeleeBoss::OnDisable() {
    if (HealthComponent* h = Health.Get())
        if (_onDamageListener) h->OnDamage.RemoveListener(_onDamageListener);
    _onDamageListener = {};
    StopAllRoutines();
    _routine = {};
}

void MeleeBoss::OnPlayerDetected(PlayerDetector& sender, const TransformEventArgs* e) {
    AbstractBoss::OnPlayerDetected(sender, e);
    if (IsGameStarted) SetAnimatorBool(IsActiveKey, true);
}

void MeleeBoss::OnStartActionPhase() {
    AbstractBoss::OnStartActionPhase();
    if (IsActive) SetAnimatorBool(IsActiveKey, true);
}

void MeleeBoss::OnDamage() {
    // Only accepted hits arrive here: those refused while the lock is held never count.
    ++_healthLostConsecutively;
    if (_healthLostConsecutively == _healthLostBeforeDash) {
        _healthLostConsecutively = 0;
        _isInDash = true;
    }
}

void MeleeBoss::OnUpdate() {
    if (IsFollowingOrDashing()) return;
    _routine = StartRoutine(_isInDash ? Co_Dash() : Co_Follow());
}

void MeleeBoss::OnDie() {
    AbstractBoss::OnDie();
    SetAnimatorBool(IsDeadKey, true);
    StopAllRoutines();
    _routine = {};
    if (NavMeshAgent* agent = Agent.Get())
        if (agent->isActiveAndEnabled()) agent->ResetPath();
}

Routine MeleeBoss::Co_Follow() {
    _onStartFollow.Invoke();
    SetAnimatorBool(IsInRageKey, false);
    if (NavMeshAgent* agent = Agent.Get()) agent->SetSpeed(_followSpeed);
    for (;;) {
        if (_isInDash) {
            _routine = {};
            co_return;
        }
        // A new course only on the shared planning frames, and only toward a player inside
        // the arena; otherwise the boss keeps the path it has.
        const Transform* player = PlayerTransform();
        NavMeshAgent* agent = Agent.Get();
        if (time().frameCount % kReplanFrames == 0 && player && agent && _path &&
            IsWithingBounds(player->position())) {
            if (agent->CalculatePath(player->position(), *_path)) agent->SetPath(*_path);
        }
        co_await WaitFrame{};
    }
}

Routine MeleeBoss::Co_Dash() {
    // The wind-up: invincible and standing, in a rage.
    _onStartDash.Invoke();
    SetAnimatorBool(IsInRageKey, true);
    HeldLock invincible{Health, this};
    if (NavMeshAgent* agent = Agent.Get()) agent->ResetPath();
    co_await WaitSeconds{_delayBeforeDash};

    // The run: at dash speed toward where the player was on the last planning frame.
    if (NavMeshAgent* agent = Agent.Get()) agent->SetSpeed(_dashSpeed);
    float elapsed = 0.0f;
    for (;;) {
        if (elapsed >= _dashTime) {
            _routine = {};
            _isInDash = false;
            invincible.Release();
            co_return;
        }
        const Transform* player = PlayerTransform();
        NavMeshAgent* agent = Agent.Get();
        if (time().frameCount % kReplanFrames == 0 && player && agent &&
            IsWithingBounds(player->position()))
            agent->SetDestination(player->position());
        elapsed += time().deltaTime;
        co_await WaitFrame{};
    }
}

void MeleeBoss::SetAnimatorBool(const char* key, bool value) {
    if (tether::Animator* a = Animator.Get()) a->SetBool(key, value);
}

}  // namespace tether::game
