// An attack completes on any object with a health, whether or not the hit is accepted.
#include "game/gameplay/creatures/AttackComponent.h"

#include "game/gameplay/creatures/HealthComponent.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(AttackComponent, Component)

void AttackComponent::Reflect(TypeBuilder<AttackComponent>& t) {
    t.Field("_damage", &AttackComponent::_damage)
        .Field("_onAttackComplete", &AttackComponent::_onAttackComplete)
        .Op("Attack", &AttackComponent::Attack);
}

void AttackComponent::Attack(GameObject* target) {
    if (!target) return;
    HealthComponent* health = target->GetComponent<HealthComponent>();
    if (!health) return;
    health->ApplyDamage(_damage);
    _onAttackComplete.Invoke();
}

}  // namespace tether::game
