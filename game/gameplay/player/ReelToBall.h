// The leash reels the player in over a wall: a throw at the ball that a wall stopped sets the
// player down beside the ball, on the open side nearest to where they stood. Without it a
// ball that came to rest beyond a wall, farther round than the leash reaches, could never be
// struck again.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Project.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <optional>

namespace tether::game {

class ReelToBall : public Component {
public:
    TETHER_BINDING(ReelToBall);

    /// When a wall or rubble on `_obstacleLayers` stands between the player and the ball, moves the
    /// player to the ball's side; otherwise does nothing.
    void ReelIn();

    /// Where ReelIn would set the player down, when a wall is in the way and the ball has an
    /// open side.
    std::optional<Vec3> Landing() const;

    Ref<Transform> _ball;
    LayerMask _obstacleLayers;
    /// How far from the ball's centre the player is set down (m).
    float _distance = 1.6f;
    /// The player's body radius: the spot must be this clear of walls (m).
    float _clearance = 0.4f;
    /// How far below the player's centre a second line looks for low rubble in the way (m).
    float _lowLine = 0.3f;

protected:
    void Awake() override;

private:
    Ref<Rigidbody> _rb;
};

}  // namespace tether::game
