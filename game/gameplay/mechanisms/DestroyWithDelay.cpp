// A one-way mark followed by a countdown to destruction; later marks are ignored.
#include "game/gameplay/mechanisms/DestroyWithDelay.h"

#include "engine/core/Scene.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(DestroyWithDelay, Component)

void DestroyWithDelay::Reflect(TypeBuilder<DestroyWithDelay>& t) {
    t.Field("_delay", &DestroyWithDelay::_delay)
        .Field("_toDestroy", &DestroyWithDelay::_toDestroy)
        .Field("_onMark", &DestroyWithDelay::_onMark)
        .Field("_onMarkWithInitiator", &DestroyWithDelay::_onMarkWithInitiator)
        .Op("MarkForDestroy", &DestroyWithDelay::MarkForDestroy);
}

void DestroyWithDelay::MarkForDestroy(GameObject* initiator) {
    if (_isMarked) return;
    _isMarked = true;
    _onMark.Invoke();
    _onMarkWithInitiator.Invoke(&gameObject(), initiator);
    StartRoutine(Co_DestroyAfterDelay());
}

Routine DestroyWithDelay::Co_DestroyAfterDelay() {
    co_await WaitSeconds{_delay};
    if (GameObject* target = _toDestroy.Get()) scene().Destroy(*target);
}

}  // namespace tether::game
