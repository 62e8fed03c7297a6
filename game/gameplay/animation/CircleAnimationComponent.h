// Moves a screen-layer object round an ellipse about the screen centre, in pixels.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class CircleAnimationComponent : public Component {
public:
    /// The ellipse's centre: the screen centre in whole pixels, taken before the first frame.
    Vec3 Center() const { return _center; }

    TETHER_BINDING(CircleAnimationComponent);

    /// Angular speed (rad/s); positive runs counter-clockwise.
    float _speed = 1.0f;
    /// Horizontal and vertical radii (pixels).
    float _width = 100.0f;
    float _height = 100.0f;

protected:
    void Start() override;
    void Update() override;

private:
    Vec3 _center{0.0f};
    float _timeCounter = 0.0f;
};

}  // namespace tether::game
