// The collision filter: predicates (for every contact), then the match test.
#include "game/gameplay/physics/OnCollisionComponent.h"

#include "engine/physics/Collision.h"
#include "game/gameplay/physics/ContactMatch.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(OnCollisionComponent, Component)

void OnCollisionComponent::Reflect(TypeBuilder<OnCollisionComponent>& t) {
    t.Field("_tag", &OnCollisionComponent::_tag)
        .Field("_filter", &OnCollisionComponent::_filter)
        .Field("_onEnter", &OnCollisionComponent::_onEnter)
        .Field("_onEnterWithInitiator", &OnCollisionComponent::_onEnterWithInitiator)
        .Field("_predicates", &OnCollisionComponent::_predicates);
}

void OnCollisionComponent::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject) HandleEnter(*collision.gameObject);
}

void OnCollisionComponent::HandleEnter(GameObject& other) {
    if (!AbstractPredicate::All(_predicates)) return;
    if (!MatchesTagOrLayer(other, _tag, _filter)) return;
    _onEnter.Invoke(&other);
    _onEnterWithInitiator.Invoke(&gameObject(), &other);
}

}  // namespace tether::game
