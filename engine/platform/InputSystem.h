// Pointers, keys and sticks, in one place: the window and scripted runs feed events in, and
// the engine's input phase hands them to the screen layer (buttons, pointer entries, the
// on-screen joystick). Scripts and tests inject through the same path as real devices.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"

#include <map>
#include <vector>

namespace tether {

class GameObject;
class Joystick;

enum class PointerPhase { Down, Move, Up };

struct PointerInputEvent {
    int id = 0;
    Vec2 position{0.0f};  // screen pixels, y up from the bottom-left
    PointerPhase phase = PointerPhase::Down;
};

class InputSystem : public EngineSystem {
public:
    /// The input system of an engine, or null when none is installed.
    static InputSystem* Of(const Engine& engine);

    /// Queues a pointer event (pointer 0 is the mouse; fingers use their own ids).
    void InjectPointer(int id, const Vec2& position, PointerPhase phase);
    /// Queues a press and a release at the centre of a screen-layer object; false (with a
    /// warning) when the object has no rectangle on a visible canvas.
    bool InjectClick(GameObject& target);
    /// Holds every joystick at `direction` until InjectStickRelease (or a zero direction).
    void InjectStick(const Vec2& direction);
    void InjectStickRelease() { InjectStick(Vec2(0.0f)); }

    /// Direction keys (arrows or WASD) as held now; set by the window.
    void SetDirectionKeys(bool up, bool down, bool left, bool right);
    /// A gamepad's left stick, each axis in [-1, 1]; set by the window.
    void SetGamepadStick(const Vec2& stick) { _gamepad = stick; }

    /// Queues a press of the back command (Escape, a gamepad's start or back button); it
    /// counts in the next input phase.
    void InjectBack() { _backQueued = true; }
    /// The back command was pressed since the last input phase.
    bool BackPressed() const { return _backPressed; }
    /// Queues the game losing the player's attention (the window or page losing focus, the
    /// app sent to the background); it counts in the next input phase.
    void InjectFocusLost() { _focusLostQueued = true; }
    /// The game lost focus since the last input phase.
    bool FocusLost() const { return _focusLost; }

    /// The most recent pointer position (pixels).
    const Vec2& PointerPosition() const { return _pointerPosition; }
    /// True while some pointer is pressed.
    bool AnyPointerDown() const { return !_pressed.empty(); }

    /// The input phase of the frame: dispatches queued pointer events, then drives the
    /// joysticks from keys, gamepad and injected directions.
    void Input(Engine& engine) override;

private:
    struct Press {
        Ref<GameObject> target;  // object whose handler got the press
        Vec2 pressPosition;
    };
    void Dispatch(Engine& engine, const PointerInputEvent& e);
    Vec2 ExternalDirection() const;

    std::vector<PointerInputEvent> _queue;
    std::map<int, Press> _pressed;
    Vec2 _pointerPosition{0.0f};
    Vec2 _keys{0.0f};
    Vec2 _gamepad{0.0f};
    Vec2 _injected{0.0f};
    bool _backQueued = false;
    bool _backPressed = false;
    bool _focusLostQueued = false;
    bool _focusLost = false;
};

}  // namespace tether
