// Keeps the aim arrow lying flat and pointing along the throw, from the player through the
// ball, while the ball itself rolls freely underneath it.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tether::game {

class ArrowBearing : public Component {
public:
    TETHER_BINDING(ArrowBearing);

    /// The thrower: the arrow points away from it.
    Ref<Transform> _from;
    /// Share of the remaining turn made each frame (0..1); 1 snaps.
    float _turnShare = 0.3f;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Turn(float share);

    /// The arrow's own heading, kept apart from the transform, which the ball's spin turns.
    Quat _bearing{1, 0, 0, 0};
    bool _hasBearing = false;
};

}  // namespace tether::game
