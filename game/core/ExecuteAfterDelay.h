// Raises a wired event once a delay has passed since the component was enabled, then
// disables itself; enabling it again starts a new countdown.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tether::game {

class ExecuteAfterDelay : public Component {
public:
    TETHER_BINDING(ExecuteAfterDelay);

    /// Waiting time (s).
    float _delay = 0.0f;
    /// Counts real time instead of scaled game time.
    bool _isUnscaled = false;
    /// Raised when the delay has passed.
    WiredEvent<> _onDelayPassed;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _timePassed = 0.0f;
};

}  // namespace tether::game
