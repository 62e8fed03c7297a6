// Shrinks its object to nothing on request, raises an event and removes itself; the object
// itself stays, scaled to nothing.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tether::game {

class SmoothDisappearComponent : public Component {
public:
    /// Starts the disappearance unless it runs.
    void Disappear();

    TETHER_BINDING(SmoothDisappearComponent);

    /// Length of the disappearance (s).
    float _transitionTime = 0.3f;
    WiredEvent<> _onDisappeared;

private:
    Routine Co_Disappear();

    RoutineHandle _disappear;
};

}  // namespace tether::game
