// The parent of a destructible wall's pieces: reports the first piece lost and the last.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <vector>

namespace tether::game {

class DestructibleWallMarker;

class DestructiblesContainer : public Component {
public:
    TETHER_BINDING(DestructiblesContainer);

    /// Pieces still standing among those tracked before the first frame.
    std::size_t RemainingCount() const { return _destructibles.size(); }
    /// Piece destructions received so far.
    int ChildrenDestroyed() const { return _childrenDestroyed; }

protected:
    void Start() override;

private:
    void OnWallDestroyed(DestructibleWallMarker* sender);

    WiredEvent<> _onFirstDestruction;
    WiredEvent<> _onContainerCleared;
    std::vector<Ref<DestructibleWallMarker>> _destructibles;
    int _childrenDestroyed = 0;
};

}  // namespace tether::game
