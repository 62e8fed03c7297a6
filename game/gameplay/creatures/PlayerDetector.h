// Watches for an unobstructed line of sight from its object to the player and reports the
// first sighting once, then switches itself off for good.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Project.h"
#include "game/gameplay/creatures/TransformEventArgs.h"

namespace tether::game {

class Player;

class PlayerDetector : public Component {
public:
    /// Raised once, right after `_onDetected`, with this detector and the player's transform.
    Event<PlayerDetector&, const TransformEventArgs*> OnPlayerDetected;

    bool IsDetected() const { return _isDetected; }

    TETHER_BINDING(PlayerDetector);

    /// What the sight ray can hit: the obstacles that block sight and the player's layer.
    LayerMask _obstaclesAndPlayerMask;
    /// Raised once, when the player is first seen.
    WiredEvent<> _onDetected;

protected:
    void Start() override;
    void Update() override;

private:
    Ref<Player> _target;
    bool _isDetected = false;
};

}  // namespace tether::game
