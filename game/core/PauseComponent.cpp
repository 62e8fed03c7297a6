// Time-scale transitions, stepped every frame on real time.
#include "game/core/PauseComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace tether::game {

TETHER_COMPONENT(PauseComponent, Component) {
    TETHER_FIELD(_transitionTime);
    TETHER_OP(Pause);
    TETHER_OP(Resume);
    TETHER_OP(Restore);
}

void PauseComponent::Start() {
    _initialTimeScale = time().timeScale;
}

void PauseComponent::Pause() {
    StartTransition(_initialTimeScale, 0.0f);
}

void PauseComponent::Resume() {
    StartTransition(engine().time().timeScale, _initialTimeScale);
}

void PauseComponent::Restore() {
    StopRoutine(_transition);
    _transition = {};
    engine().time().timeScale = _initialTimeScale;
}

void PauseComponent::StartTransition(float from, float to) {
    // Two transitions running at once would both write the time scale, so the old one is stopped
    // first.
    StopRoutine(_transition);
    _transition = {};
    // The first step runs inside StartRoutine and may already finish the transition.
    RoutineHandle handle = StartRoutine(Co_Transition(from, to));
    // With a transition time of 0 the routine has already cleared _transition, and storing its
    // finished handle would undo that.
    if (IsRoutineRunning(handle)) _transition = handle;
}

Routine PauseComponent::Co_Transition(float from, float to) {
    float elapsed = 0.0f;
    while (elapsed < _transitionTime) {
        // Easing from 1 to 0 over 0.5 s, 0.125 s elapsed gives k = 0.25 and a scale of 0.75.
        float k = std::clamp(elapsed / _transitionTime, 0.0f, 1.0f);
        engine().time().timeScale = from + (to - from) * k;
        elapsed += time().unscaledDeltaTime;
        co_await WaitFrame{};
    }
    // Inside the loop k stays below 1, so the exact target is set here; a time of 0 skips the loop
    // and its division.
    engine().time().timeScale = to;
    _transition = {};
}

}  // namespace tether::game
