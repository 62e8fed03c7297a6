// Health start-up, damage and death; the lock's changes are forwarded to wired events.
#include "game/gameplay/creatures/HealthComponent.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(HealthComponent, Component) {
    TETHER_FIELD(_maxHealth);
    TETHER_FIELD(_isImmortal);
    TETHER_FIELD(OnDamage);
    TETHER_FIELD(OnDie);
    TETHER_FIELD(_onBecomeInvincible);
    TETHER_FIELD(_onBecomeVulnerable);
    TETHER_OP(ApplyDamage);
}

void HealthComponent::Start() {
    _currentHealth = _maxHealth;
    _invincible.OnBecomeInvincible.Subscribe(
        this, [this](Lock&, const Lock::Args&) { _onBecomeInvincible.Invoke(); });
    _invincible.OnBecomeVulnerable.Subscribe(
        this, [this](Lock&, const Lock::Args&) { _onBecomeVulnerable.Invoke(); });
    // Listeners start from the lock's present state, whichever it is.
    if (_invincible.IsLocked())
        _onBecomeInvincible.Invoke();
    else
        _onBecomeVulnerable.Invoke();
    OnInitialized.Raise();
    _isInitialized = true;
    _isAlive = _currentHealth > 0;
}

void HealthComponent::ApplyDamage(int damage) {
    ApplyDamageFrom(damage, {});
}

void HealthComponent::ApplyDamageFrom(int damage, const std::string& cause) {
    if (!_isAlive || _isImmortal || _invincible.IsLocked()) return;
    // Kept before the events, so a listener of the hit or of the death can tell what it was.
    _lastCause = cause;
    _currentHealth -= damage;
    OnDamage.Invoke();
    // Read again: a listener may have changed the hit points.
    if (_currentHealth > 0) return;
    _isAlive = false;
    OnDie.Invoke();
}

}  // namespace tether::game
