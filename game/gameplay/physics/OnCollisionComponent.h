// Forwards the other side of every solid contact that begins on this object to wired events,
// when it carries the filter's tag or lies in its layers and every listed predicate holds.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Project.h"
#include "engine/physics/ContactListener.h"
#include "game/gameplay/physics/AbstractPredicate.h"

#include <string>
#include <vector>

namespace tether::game {

class OnCollisionComponent : public Component, public ContactListener {
public:
    /// Runs the filter for the other side of a contact that began.
    void HandleEnter(GameObject& other);
    void OnCollisionEnter(const Collision& collision) override;

    TETHER_BINDING(OnCollisionComponent);

    std::string _tag;
    LayerMask _filter;
    /// Raised with the other object.
    GoEvent _onEnter;
    /// Raised with (this filter's object, the other object): the opposite order of the
    /// trigger filter's.
    DoubleGoEvent _onEnterWithInitiator;
    std::vector<Ref<AbstractPredicate>> _predicates;
};

}  // namespace tether::game
