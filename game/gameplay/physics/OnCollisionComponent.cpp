// The collision filter: predicates (for every contact), then the match test.
#include "game/gameplay/physics/OnCollisionComponent.h"

#include "engine/core/Reflect.h"

#include "engine/physics/Collision.h"
#include "game/gameplay/physics/ContactMatch.h"

namespace tether::game {

TETHER_COMPONENT(OnCollisionComponent, Component) {
    TETHER_FIELD(_tag);
    TETHER_FIELD(_filter);
    TETHER_FIELD(_onEnter);
    TETHER_FIELD(_onEnterWithInitiator);
    TETHER_FIELD(_predicates);
}

void OnCollisionComponent::OnCollisionEnter(const Collision& collision) {
    // HandleEnter takes a reference, so a contact without an other object has to be dropped here.
    if (collision.gameObject) HandleEnter(*collision.gameObject);
}

void OnCollisionComponent::HandleEnter(GameObject& other) {
    // A failed predicate or match returns before either event, so listeners of both always see the
    // same contacts; _onEnter's are called first.
    if (!AbstractPredicate::All(_predicates)) return;
    if (!MatchesTagOrLayer(other, _tag, _filter)) return;
    _onEnter.Invoke(&other);
    _onEnterWithInitiator.Invoke(&gameObject(), &other);
}

}  // namespace tether::game
