// The screen element that carries the movement stick and hands its direction to the game.
#pragma once

// RectTransform before Joystick: the stick keeps references to its rectangles.
#include "engine/ui/RectTransform.h"

#include "engine/core/Binding.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Joystick.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UiControls : public UIElement, public SingleInstance<UiControls> {
public:
    /// The controls created last, or null once they are gone.

    /// The movement stick, for subscribing to its release.
    Joystick* JoystickMove() const { return _joystickMove.Get(); }
    /// The stick's current direction, unchanged (zero when there is no stick).
    Vec2 MoveDir() const { return _joystickMove ? _joystickMove->Direction() : Vec2(0.0f); }

    TETHER_BINDING(UiControls);

    Ref<Joystick> _joystickMove;

protected:
    void Awake() override { SetInstance(); }

private:
};

}  // namespace tether::game
