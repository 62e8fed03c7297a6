/*
 * Recomputes the position each frame from the total elapsed time rather than stepping from the
 * last one, so rounding does not pull the object off its ellipse.
 */
#include "game/gameplay/animation/CircleAnimationComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace tether::game {

TETHER_COMPONENT(CircleAnimationComponent, Component) {
    TETHER_FIELD_RANGE(_speed, -1000, 1000);  // radians/s, either way
    TETHER_FIELD(_width);
    TETHER_FIELD(_height);
}

void CircleAnimationComponent::Start() {
    _timeCounter = 0.0f;
    const Vec2 screen = Camera::ScreenSize(engine());
    // Integer division drops the half pixel: a width of 1365 gives 682.
    const int halfWidth = static_cast<int>(screen.x) / 2;
    const int halfHeight = static_cast<int>(screen.y) / 2;
    // Later screen size changes leave this centre as it is.
    _center = Vec3(static_cast<float>(halfWidth), static_cast<float>(halfHeight), 0.0f);
}

void CircleAnimationComponent::Update() {
    _timeCounter += time().deltaTime;
    // At speed 2 a full turn takes about 3.14 s.
    const float theta = _timeCounter * _speed;
    transform().SetPosition(Vec3(_center.x + std::cos(theta) * _width,
                                 _center.y + std::sin(theta) * _height, 0.0f));
}

}  // namespace tether::game
