// Registers the predicate base and evaluates predicate lists.
#include "game/gameplay/physics/AbstractPredicate.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(AbstractPredicate, Component)

bool AbstractPredicate::All(const std::vector<Ref<AbstractPredicate>>& predicates) {
    for (const Ref<AbstractPredicate>& p : predicates) {
        // A condition that no longer exists cannot hold; letting the contact through would
        // silently drop a gate that level data asked for.
        const AbstractPredicate* predicate = p.Get();
        if (!predicate || !predicate->Test()) return false;
    }
    return true;
}

}  // namespace tether::game
