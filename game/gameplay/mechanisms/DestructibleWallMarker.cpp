// The piece's last word: its destruction reaches whoever watches it.
#include "game/gameplay/mechanisms/DestructibleWallMarker.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(DestructibleWallMarker, Component)

void DestructibleWallMarker::OnDestroy() {
    OnDestroyed.Raise(this);
}

}  // namespace tether::game
