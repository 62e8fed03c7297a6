// The delayed wired event: counts scaled or real time while enabled.
#include "game/core/ExecuteAfterDelay.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"

namespace tether::game {

TETHER_COMPONENT(ExecuteAfterDelay, Component) {
    TETHER_FIELD_RANGE(_delay, 0, 3600);
    TETHER_FIELD(_isUnscaled);
    TETHER_FIELD(_onDelayPassed);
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
