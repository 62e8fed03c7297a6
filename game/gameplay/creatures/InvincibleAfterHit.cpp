// The grace routine holds the lock with this component as the holder and lets go after the
// grace period, or when the routine is cut short with its object.
#include "game/gameplay/creatures/InvincibleAfterHit.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(InvincibleAfterHit, Component) {
    TETHER_FIELD(_invincibleTime);
}

void InvincibleAfterHit::Awake() {
    _health = GetComponent<HealthComponent>();
    if (_health)
        _health->OnDamage.AddListener(this, [this] { OnDamage(); });
}

void InvincibleAfterHit::OnDamage() {
    StopRoutine(_routine);
    _routine = {};
    if (_invincibleTime > 0) _routine = StartRoutine(Co_MakeInvincible());
}

namespace {
// Lets go of the lock when the routine ends in any way: a routine stopped with its object
// (destroyed or deactivated mid-grace) must not leave the creature invincible for good.
struct HeldLock {
    Ref<HealthComponent> health;
    const void* holder;
    ~HeldLock() {
        if (HealthComponent* h = health.Get()) h->Invincible().Release(holder);
    }
};
}  // namespace

Routine InvincibleAfterHit::Co_MakeInvincible() {
    if (!_health) co_return;
    _health->Invincible().Retain(this);
    HeldLock held{_health, this};
    co_await WaitSeconds{_invincibleTime};
}

}  // namespace tether::game
