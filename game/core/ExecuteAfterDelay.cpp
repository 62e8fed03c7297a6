// The delayed wired event: counts scaled or real time while enabled.
#include "game/core/ExecuteAfterDelay.h"

#include "engine/core/Time.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(ExecuteAfterDelay, Component)

void ExecuteAfterDelay::Reflect(TypeBuilder<ExecuteAfterDelay>& t) {
    t.Field("_delay", &ExecuteAfterDelay::_delay)
        .Field("_isUnscaled", &ExecuteAfterDelay::_isUnscaled)
        .Field("_onDelayPassed", &ExecuteAfterDelay::_onDelayPassed);
}

void ExecuteAfterDelay::OnEnable() {
    _timePassed = 0.0f;
}

void ExecuteAfterDelay::Update() {
    _timePassed += _isUnscaled ? time().unscaledDeltaTime : time().deltaTime;
    if (_delay <= _timePassed) {
        _onDelayPassed.Invoke();
        SetEnabled(false);
    }
}

}  // namespace tether::game
