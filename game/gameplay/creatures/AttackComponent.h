// Deals damage to whatever carries a health; level data wires Attack to contact events.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>

namespace tether::game {

class AttackComponent : public Component {
public:
    /// Damages the health on `target` itself (not its parents or children), if it has one.
    void Attack(GameObject* target);

    TETHER_BINDING(AttackComponent);

    /// Hit points taken per attack.
    int _damage = 1;
    /// What a run ended by this attack says it was ("Caught by a chaser").
    std::string _cause;
    /// Raised after every attack on an object that has a health, accepted or not.
    WiredEvent<> _onAttackComplete;
};

}  // namespace tether::game
