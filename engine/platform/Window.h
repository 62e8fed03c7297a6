// The game's window: an SDL2 window with a GL context (GLES 3.0, else desktop GL 3.3 core),
// portrait 540 x 960 by default, resizable, high-DPI aware. It turns SDL events into Input
// and reports when the person closes it.
#pragma once

#include "engine/math/MathUtil.h"

#include <functional>
#include <memory>
#include <string>

namespace tether {

class Engine;
class InputSystem;

struct WindowOptions {
    std::string title = "Tether";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    /// Hidden windows still draw (screenshots under a virtual display).
    bool hidden = false;
    /// Called once the display is reached (SDL video up), before the window and its GL
    /// context are made: start-up timing tells the two apart with it.
    std::function<void()> onDisplayReady;
};

class Window {
public:
    ~Window();
    /// Opens the window and its context; null (with a logged reason) when it cannot.
    static std::unique_ptr<Window> Open(const WindowOptions& options);

    /// Whether the context is GLES (else desktop GL core).
    bool gles() const { return _gles; }
    /// Drawable size in pixels (larger than the window on high-DPI screens).
    Vec2 DrawableSize() const;
    /// Starts listening for game controllers (pads already plugged in arrive as events).
    /// Left until after the first frame: looking for devices need not hold up the window.
    void OpenGamepads();
    /// Handles pending events: pointers and keys go to `input`, F1 toggles the debug layer;
    /// false once the window was closed.
    bool PumpEvents(Engine& engine, InputSystem* input);
    /// Shows the drawn frame.
    void Present();

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _gles = false;
};

}  // namespace tether
