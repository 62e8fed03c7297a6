// One marker of the level progress strip, with a picture for each of its three looks.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether::game {

class LevelStepElement : public Component {
public:
    /// The step is passed.
    void MakeComplete();
    /// The step is the one being played.
    void MakeCurrent();
    /// The step is still to come.
    void MakeIncomplete();

    TETHER_BINDING(LevelStepElement);

    Ref<GameObject> _complete;
    Ref<GameObject> _currentStep;
    Ref<GameObject> _incomplete;

private:
    void Switch(bool complete, bool current, bool incomplete);
};

}  // namespace tether::game
