// A short trail behind the flying ball: a row of shrinking beads laid on the ball's last
// positions, shown while the ball flies fast enough to leave one.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/player/BallFlyManager.h"

#include <deque>
#include <vector>

namespace tether::game {

class BallTrail : public Component {
public:
    /// Beads now drawn.
    int VisibleBeads() const;

    TETHER_BINDING(BallTrail);

    Ref<BallFlyManager> _flyManager;
    /// Number of beads, and the frames between two of them.
    int _beads = 6;
    int _framesApart = 2;
    /// Diameter of the bead nearest the ball (world units); the last one is a third of it.
    float _size = 0.45f;
    Color _color{1.0f, 0.93f, 0.7f, 1.0f};
    /// Below this speed (m/s) the trail fades out.
    float _minSpeed = 3.0f;
    /// At this speed and above the beads have their full size.
    float _fullSpeed = 12.0f;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Rigidbody> _body;
    std::vector<Ref<GameObject>> _beadObjects;
    std::deque<Vec3> _history;
};

}  // namespace tether::game
