// Base of the predicates that level data lists on contact filters, and the shared
// all-must-hold evaluation of such a list.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "game/gameplay/physics/IPredicate.h"

#include <vector>

namespace tether::game {

class AbstractPredicate : public Component, public IPredicate {
public:
    bool Test() const override = 0;

    /// True when every predicate holds, asked in list order up to the first that fails.
    /// An empty list holds; an entry whose predicate is gone counts as failing.
    static bool All(const std::vector<Ref<AbstractPredicate>>& predicates);
};

}  // namespace tether::game
