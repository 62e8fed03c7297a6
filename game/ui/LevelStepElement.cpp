// The three looks of a progress marker.
#include "game/ui/LevelStepElement.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"

namespace tether::game {

TETHER_COMPONENT(LevelStepElement, Component) {
    TETHER_FIELD(_complete);
    TETHER_FIELD(_currentStep);
    TETHER_FIELD(_incomplete);
    TETHER_OP(MakeComplete);
    TETHER_OP(MakeCurrent);
    TETHER_OP(MakeIncomplete);
}

void LevelStepElement::MakeComplete() {
    Switch(true, false, false);
}
void LevelStepElement::MakeCurrent() {
    Switch(false, true, false);
}
void LevelStepElement::MakeIncomplete() {
    Switch(false, false, true);
}

// The three callers each pass exactly one true, which keeps the looks exclusive: turning one
// picture on also turns the other two off, whatever was shown before. A picture that is not
// assigned is skipped, and the others still change.
void LevelStepElement::Switch(bool complete, bool current, bool incomplete) {
    if (GameObject* o = _complete.Get()) o->SetActive(complete);
    if (GameObject* o = _currentStep.Get()) o->SetActive(current);
    if (GameObject* o = _incomplete.Get()) o->SetActive(incomplete);
}

}  // namespace tether::game
