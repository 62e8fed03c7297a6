// The three looks of a progress marker.
#include "game/ui/LevelStepElement.h"

#include "engine/core/GameObject.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(LevelStepElement, Component)

void LevelStepElement::Reflect(TypeBuilder<LevelStepElement>& t) {
    t.Field("_complete", &LevelStepElement::_complete)
        .Field("_currentStep", &LevelStepElement::_currentStep)
        .Field("_incomplete", &LevelStepElement::_incomplete)
        .Op("MakeComplete", &LevelStepElement::MakeComplete)
        .Op("MakeCurrent", &LevelStepElement::MakeCurrent)
        .Op("MakeIncomplete", &LevelStepElement::MakeIncomplete);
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

void LevelStepElement::Switch(bool complete, bool current, bool incomplete) {
    if (GameObject* o = _complete.Get()) o->SetActive(complete);
    if (GameObject* o = _currentStep.Get()) o->SetActive(current);
    if (GameObject* o = _incomplete.Get()) o->SetActive(incomplete);
}

}  // namespace tether::game
