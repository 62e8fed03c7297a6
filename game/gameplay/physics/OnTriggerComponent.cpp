// The trigger filter: switch, then predicates (for every contact), then the match test.
#include "game/gameplay/physics/OnTriggerComponent.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/physics/ContactMatch.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(OnTriggerComponent, Component)

void OnTriggerComponent::Reflect(TypeBuilder<OnTriggerComponent>& t) {
    t.Field("_tag", &OnTriggerComponent::_tag)
        .Field("_layer", &OnTriggerComponent::_layer)
        .Field("_enabled", &OnTriggerComponent::_enabled)
        .Field("_onEnter", &OnTriggerComponent::_onEnter)
        .Field("_onEnterWithInitiator", &OnTriggerComponent::_onEnterWithInitiator)
        .Field("_predicates", &OnTriggerComponent::_predicates)
        .Op("SetEnabled", &OnTriggerComponent::SetEnabled);
}

void OnTriggerComponent::OnTriggerEnter(Collider& other) {
    HandleEnter(other.gameObject());
}

void OnTriggerComponent::HandleEnter(GameObject& other) {
    if (!_enabled) return;
    if (!AbstractPredicate::All(_predicates)) return;
    if (!MatchesTagOrLayer(other, _tag, _layer)) return;
    _onEnter.Invoke(&other);
    _onEnterWithInitiator.Invoke(&other, &gameObject());
}

}  // namespace tether::game
