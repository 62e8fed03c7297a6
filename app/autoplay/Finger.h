// The autoplayer's finger on the on-screen stick: it touches the stick's area, drags to
// steer and lifts to let go, through the same pointer events as a person's touch.
#pragma once

#include "engine/math/MathUtil.h"

namespace tether {
class Engine;
class Joystick;
}  // namespace tether

namespace tether::app::autoplay {

class Finger {
public:
    /// Holds the stick toward `direction` (screen axes: x right, y up) at `amount` of a full
    /// push (0 to 1), touching down first when the finger is up; false when no stick is shown.
    bool Hold(Engine& engine, const Vec2& direction, float amount);
    /// Lifts the finger: the stick's release.
    void Lift(Engine& engine);
    bool IsDown() const { return _down; }

private:
    static Joystick* ShownStick(Engine& engine);

    bool _down = false;
    Vec2 _origin{0.0f};
    Vec2 _at{0.0f};
};

}  // namespace tether::app::autoplay
