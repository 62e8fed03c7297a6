// The root of every level: offers the end of the level to level data, and ends it as lost
// when the player dies during the action phase.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "game/gameplay/creatures/HealthComponent.h"

namespace tether::game {

class Level : public Component {
public:
    /// Ends the level as won or lost (level data wires the winning condition here).
    void FinishLevel(bool success);
    /// The player's health watched since the action phase began, or null.
    HealthComponent* WatchedHealth() const { return _playerHealth.Get(); }

    TETHER_BINDING(Level);

    /// Game seconds in which a good player wins the level; 0 when the level states none.
    float _parTime = 0.0f;

protected:
    void Start() override;

private:
    void OnActionPhase();

    Ref<HealthComponent> _playerHealth;
    Subscription _deathWatch;
};

}  // namespace tether::game
