// Hit points of a creature: damage, a one-way death, and an invincibility lock that any
// number of holders may hold at once.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/gameplay/creatures/Lock.h"

#include <string>

namespace tether::game {

class HealthComponent : public Component {
public:
    /// The only way hit points change after start; ignored while dead, immortal or locked.
    void ApplyDamage(int damage);
    /// The same, naming what dealt it; an accepted hit keeps the name as the last cause.
    void ApplyDamageFrom(int damage, const std::string& cause);
    /// What dealt the last accepted hit, as its attacker names it (empty: none named).
    const std::string& LastCause() const { return _lastCause; }

    /// The lock that makes this health invincible; holders retain and release it.
    Lock& Invincible() { return _invincible; }
    int MaxHealth() const { return _maxHealth; }
    int CurrentHealth() const { return _currentHealth; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsAlive() const { return _isAlive; }

    TETHER_BINDING(HealthComponent);

    int _maxHealth = 1;
    bool _isImmortal = false;
    /// Raised after every accepted hit.
    WiredEvent<> OnDamage;
    /// Raised once, when an accepted hit leaves the hit points at 0 or below.
    WiredEvent<> OnDie;
    WiredEvent<> _onBecomeInvincible;
    WiredEvent<> _onBecomeVulnerable;
    /// Raised once at start, with the hit points set but before IsInitialized turns true.
    Event<> OnInitialized;

protected:
    void Start() override;

private:
    int _currentHealth = 0;
    Lock _invincible;
    std::string _lastCause;
    bool _isAlive = false;
    bool _isInitialized = false;
};

}  // namespace tether::game
