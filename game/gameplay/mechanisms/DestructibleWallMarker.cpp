// The piece's last word: its destruction reaches whoever watches it.
#include "game/gameplay/mechanisms/DestructibleWallMarker.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(DestructibleWallMarker, Component)

void DestructibleWallMarker::Reflect(TypeBuilder<DestructibleWallMarker>&) {}

void DestructibleWallMarker::OnDestroy() {
    OnDestroyed.Raise(this);
}

}  // namespace tether::game
