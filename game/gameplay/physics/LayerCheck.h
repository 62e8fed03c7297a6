// Counts the matching objects inside this object's trigger, so code can ask whether anything
// of that kind touches it now.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Project.h"
#include "engine/physics/ContactListener.h"
#include "game/gameplay/physics/AbstractPredicate.h"

#include <string>
#include <vector>

namespace tether::game {

class LayerCheck : public Component, public ContactListener {
public:
    /// True while at least one matching object is inside and every predicate holds.
    bool IsTouchingLayer() const;
    int TriggersActive() const { return _triggersActive; }

    void HandleEnter(GameObject& other);
    void HandleExit(GameObject& other);
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    TETHER_BINDING(LayerCheck);

    LayerMask _filter;
    std::string _tag;
    std::vector<Ref<AbstractPredicate>> _predicates;

private:
    int _triggersActive = 0;
};

}  // namespace tether::game
