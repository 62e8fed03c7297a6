// Eases the game's time scale down to a standstill and back, counting real time so the
// easing goes on while the scale is near 0.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether::game {

class PauseComponent : public Component {
public:
    /// Eases the time scale from the initial scale to 0 over the transition time.
    void Pause();
    /// Eases the time scale from its current value back to the initial scale.
    void Resume();
    /// Stops any transition and puts the initial time scale back at once (leaving a paused
    /// game for another screen).
    void Restore();
    bool IsTransitioning() const { return static_cast<bool>(_transition); }

    TETHER_BINDING(PauseComponent);

    /// Length of each transition (s, real time).
    float _transitionTime = 0.0f;

protected:
    void Start() override;

private:
    void StartTransition(float from, float to);
    Routine Co_Transition(float from, float to);

    float _initialTimeScale = 1.0f;
    RoutineHandle _transition;
};

}  // namespace tether::game
