// Forwards objects entering this object's trigger to wired events, when they carry the
// filter's tag or lie in its layers and every listed predicate holds.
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

class OnTriggerComponent : public Component, public ContactListener {
public:
    /// Switches the filter on or off.
    void SetEnabled(bool value) { _enabled = value; }
    bool IsFilterEnabled() const { return _enabled; }

    /// Runs the filter for an object that entered the trigger.
    void HandleEnter(GameObject& other);
    void OnTriggerEnter(Collider& other) override;

    TETHER_BINDING(OnTriggerComponent);

    std::string _tag;
    LayerMask _layer;
    bool _enabled = true;
    /// Raised with the entering object.
    GoEvent _onEnter;
    /// Raised with (entering object, this filter's object).
    DoubleGoEvent _onEnterWithInitiator;
    std::vector<Ref<AbstractPredicate>> _predicates;
};

}  // namespace tether::game
