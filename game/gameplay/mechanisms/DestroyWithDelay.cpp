// A one-way mark followed by a countdown to destruction; later marks are ignored.
#include "game/gameplay/mechanisms/DestroyWithDelay.h"

#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"

namespace tether::game {

// Raises both mark events first, then starts the routine that waits and destroys the target.
TETHER_COMPONENT(DestroyWithDelay, Component) {
    TETHER_FIELD(_delay);
    TETHER_FIELD(_toDestroy);
    TETHER_FIELD(_onMark);
    TETHER_FIELD(_onMarkWithInitiator);
    TETHER_OP(MarkForDestroy);
}

void DestroyWithDelay::MarkForDestroy(GameObject* initiator) {
    if (_isMarked) return;
    // Set before the events, so a listener that marks again returns at once instead of starting a
    // second countdown.
    _isMarked = true;
    _onMark.Invoke();
    _onMarkWithInitiator.Invoke(&gameObject(), initiator);
    StartRoutine(Co_DestroyAfterDelay());
}

Routine DestroyWithDelay::Co_DestroyAfterDelay() {
    co_await WaitSeconds{_delay};
    // Looked up after the wait, so a target already gone is skipped.
    if (GameObject* target = _toDestroy.Get()) scene().Destroy(*target);
}

}  // namespace tether::game
