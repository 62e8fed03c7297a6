// The trigger filter: switch, then predicates (for every contact), then the match test.
#include "game/gameplay/physics/OnTriggerComponent.h"

#include "engine/core/Reflect.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/physics/ContactMatch.h"

namespace tether::game {

TETHER_COMPONENT(OnTriggerComponent, Component) {
    TETHER_FIELD(_tag);
    TETHER_FIELD(_layer);
    TETHER_FIELD(_enabled);
    TETHER_FIELD(_onEnter);
    TETHER_FIELD(_onEnterWithInitiator);
    TETHER_FIELD(_predicates);
    TETHER_OP(SetEnabled);
}

void OnTriggerComponent::OnTriggerEnter(Collider& other) {
    HandleEnter(other.gameObject());
}

void OnTriggerComponent::HandleEnter(GameObject& other) {
    // While switched off, the filter returns before any predicate is tested.
    if (!_enabled) return;
    if (!AbstractPredicate::All(_predicates)) return;
    if (!MatchesTagOrLayer(other, _tag, _layer)) return;
    // The switch is not read again between the two events, so an _onEnter listener that calls
    // SetEnabled(false) stops later entries but not the second event for this one.
    _onEnter.Invoke(&other);
    _onEnterWithInitiator.Invoke(&other, &gameObject());
}

}  // namespace tether::game
