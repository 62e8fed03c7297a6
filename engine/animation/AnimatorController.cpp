// Controller data fields and lookups by name.
#include "engine/animation/AnimatorController.h"

#include "engine/core/Reflect.h"

namespace tether {

// Registers the fields of the controller structs for binding, innermost structs first, and
// provides lookups by name over the parameter and state lists. The lookups scan the lists afresh
// on each call, so edits to the data need no index rebuilt.
TETHER_BIND(AnimatorParameter) {
    TETHER_FIELD(name);
    TETHER_FIELD(type);
    TETHER_FIELD(defaultValue);
}

TETHER_BIND(AnimatorCondition) {
    TETHER_FIELD(parameter);
    TETHER_FIELD(mode);
    TETHER_FIELD(threshold);
}

TETHER_BIND(AnimatorTransition) {
    TETHER_FIELD(destination);
    TETHER_FIELD(conditions);
    TETHER_FIELD(hasExitTime);
    TETHER_FIELD(exitTime);
    TETHER_FIELD(duration);
    TETHER_FIELD(canTransitionToSelf);
}

TETHER_BIND(AnimatorState) {
    TETHER_FIELD(name);
    TETHER_FIELD(clip);
    TETHER_FIELD_RANGE(speed, -100, 100);  // a hundred times its pace, either way
    TETHER_FIELD(transitions);
}

TETHER_BIND(AnimatorLayer) {
    TETHER_FIELD(name);
    TETHER_FIELD(defaultState);
    TETHER_FIELD(states);
    TETHER_FIELD(anyStateTransitions);
}

TETHER_BIND(AnimatorController) {
    TETHER_FIELD(parameters);
    TETHER_FIELD(layers);
}

// Scans in list order, so of two states sharing a name the earlier is found. The pointer aims into
// `states`; adding or removing states can invalidate it.
const AnimatorState* AnimatorLayer::FindState(std::string_view stateName) const {
    for (const AnimatorState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// Names must match exactly, case included; null means there is no such parameter.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace tether
