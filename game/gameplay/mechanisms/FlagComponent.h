// A flag raised to a set height over a set time, announcing when it is up.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tether::game {

class FlagComponent : public Component {
public:
    TETHER_BINDING(FlagComponent);

    /// Moves the flag to `_destinationY`; `_onFlagRaised` follows when the move ends.
    void Raise();

    bool IsMoving() const { return IsRoutineRunning(_routine); }

private:
    float _transitionTime = 0.5f;  // duration of the raise (s)
    float _destinationY = 0.0f;    // world height of the raised flag
    WiredEvent<> _onFlagRaised;
    RoutineHandle _routine;
};

}  // namespace tether::game
