// Tracks the active pieces found before the first frame; pieces are only ever removed.
#include "game/gameplay/mechanisms/DestructiblesContainer.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/mechanisms/DestructibleWallMarker.h"

#include <algorithm>

namespace tether::game {

TETHER_COMPONENT(DestructiblesContainer, Component) {
    TETHER_FIELD(_onFirstDestruction);
    TETHER_FIELD(_onContainerCleared);
}

void DestructiblesContainer::Start() {
    for (DestructibleWallMarker* marker :
         gameObject().GetComponentsInChildren<DestructibleWallMarker>()) {
        _destructibles.emplace_back(marker);
        marker->OnDestroyed.Subscribe(
            this, [this](DestructibleWallMarker* sender) { OnWallDestroyed(sender); });
    }
}

void DestructiblesContainer::OnWallDestroyed(DestructibleWallMarker* sender) {
    // The whole wall going (its level torn down) breaks nothing: its pieces go with it.
    if (IsDestroying()) return;
    const auto before = _destructibles.size();
    std::erase_if(_destructibles,
                  [sender](const Ref<DestructibleWallMarker>& m) { return m == sender; });
    // Only tracked pieces count: a marker that was never collected (or is reported twice)
    // must not advance the wall's state.
    if (_destructibles.size() == before) return;
    const bool first = _childrenDestroyed == 0;
    ++_childrenDestroyed;
    if (first) _onFirstDestruction.Invoke();
    if (_destructibles.empty()) _onContainerCleared.Invoke();
}

}  // namespace tether::game
