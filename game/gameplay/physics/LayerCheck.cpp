// Enter and leave counting (matched again on leaving) and the touching query.
#include "game/gameplay/physics/LayerCheck.h"

#include "engine/core/Reflect.h"

#include "engine/physics/Collider.h"
#include "game/gameplay/physics/ContactMatch.h"

namespace tether::game {

TETHER_COMPONENT(LayerCheck, Component) {
    TETHER_FIELD(_filter);
    TETHER_FIELD(_tag);
    TETHER_FIELD(_predicates);
}

void LayerCheck::OnTriggerEnter(Collider& other) {
    HandleEnter(other.gameObject());
}

void LayerCheck::OnTriggerExit(Collider& other) {
    HandleExit(other.gameObject());
}

// Counts calls, not distinct objects. The count balances only if `other` still matches on leaving,
// so its tag and layer and this filter must stay unchanged while it is inside.
void LayerCheck::HandleEnter(GameObject& other) {
    if (MatchesTagOrLayer(other, _tag, _filter)) ++_triggersActive;
}

void LayerCheck::HandleExit(GameObject& other) {
    if (MatchesTagOrLayer(other, _tag, _filter)) --_triggersActive;
}

bool LayerCheck::IsTouchingLayer() const {
    // The predicates play no part in the count; they are asked afresh at each query, and only when
    // something is inside.
    if (_triggersActive <= 0) return false;
    return AbstractPredicate::All(_predicates);
}

}  // namespace tether::game
