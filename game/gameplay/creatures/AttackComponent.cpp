// An attack completes on any object with a health, whether or not the hit is accepted.
#include "game/gameplay/creatures/AttackComponent.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/creatures/HealthComponent.h"

namespace tether::game {

TETHER_COMPONENT(AttackComponent, Component) {
    TETHER_FIELD(_damage);
    TETHER_FIELD(_cause);
    TETHER_FIELD(_onAttackComplete);
    TETHER_OP(Attack);
}

void AttackComponent::Attack(GameObject* target) {
    if (!target) return;
    HealthComponent* health = target->GetComponent<HealthComponent>();
    if (!health) return;
    health->ApplyDamageFrom(_damage, _cause);
    _onAttackComplete.Invoke();
}

}  // namespace tether::game
