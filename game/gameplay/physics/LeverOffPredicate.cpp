// A missing lever is a level-data fault; the predicate then fails rather than guessing.
#include "game/gameplay/physics/LeverOffPredicate.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(LeverOffPredicate, AbstractPredicate) {
    TETHER_FIELD(_lever);
}

bool LeverOffPredicate::Test() const {
    const LeverComponent* lever = _lever.Get();
    return lever && !lever->IsOn();
}

}  // namespace tether::game
