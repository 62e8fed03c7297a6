// A piece of a destructible wall: announces its own destruction to its container.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tether::game {

class DestructibleWallMarker : public Component {
public:
    /// Raised once when the piece is destroyed, for whatever reason, with the piece as sender.
    Event<DestructibleWallMarker*> OnDestroyed;

protected:
    void OnDestroy() override;
};

}  // namespace tether::game
