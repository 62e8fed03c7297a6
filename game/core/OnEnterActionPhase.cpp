// The one-shot action-phase hook.
#include "game/core/OnEnterActionPhase.h"

#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"

namespace tether::game {

TETHER_COMPONENT(OnEnterActionPhase, Component) {
    TETHER_FIELD(_onEnter);
}

void OnEnterActionPhase::Start() {
    if (GameManager* gm = GameManager::Instance())
        gm->OnStartActionPhase.Subscribe(this, [this] { Enter(); });
}

void OnEnterActionPhase::Enter() {
    // Removal is deferred to the end of the frame, so the flag keeps a second start in the
    // same frame from firing again.
    if (_fired) return;
    _fired = true;
    _onEnter.Invoke();
    scene().Destroy(*this);  // and with it the subscription
}

}  // namespace tether::game
