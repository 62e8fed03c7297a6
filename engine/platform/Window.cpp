// SDL2 window, GL context and event translation.
#include "engine/platform/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cmath>
#include <map>

namespace tether {

// Owns the SDL window and its GL context, and turns SDL's event queue into calls on InputSystem.
// Open brings up video, then tries a window and context for GLES and, failing that, for desktop
// GL. Each frame PumpEvents empties the queue, injects pointers and commands as they come, and
// afterwards samples the held keys and the stick; Present swaps the buffers. Controllers are heard
// of only after OpenGamepads. The SDL handles live in Impl, whose destructor also cleans up after
// an Open that fails halfway.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_GameController* pad = nullptr;
    bool gamepads = false;
    std::map<SDL_FingerID, int> fingers;
    // Fingers are numbered from 1 because pointer 0 is the mouse. SDL's own finger ids are 64-bit
    // and don't fit the int that InputSystem takes.
    int nextFinger = 1;
    // Things go in the reverse order of their making: the context before its window, and the
    // subsystems last. Handles may be null when Open gave up early, but video is shut down without
    // a check, since an Impl is made only after SDL_INIT_VIDEO succeeded.
    ~Impl() {
        if (pad) SDL_GameControllerClose(pad);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Defaulted here and not in the header, because unique_ptr can delete Impl only where the struct
// is complete.
Window::~Window() = default;

namespace {
// The attributes are global SDL state read by SDL_GL_CreateContext, so profile and version are all
// set again for each attempt; otherwise the desktop try would still ask for version 3.0.
bool TryContext(SDL_Window* w, bool gles, SDL_GLContext& out) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    out = SDL_GL_CreateContext(w);
    return out != nullptr;
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("cannot open a window: ", SDL_GetError());
        return nullptr;
    }
    // Runs as soon as video is up, so it is called even when the window or context fails
    // afterwards.
    if (options.onDisplayReady) options.onDisplayReady();
    std::unique_ptr<Window> win(new Window());
    win->_impl = std::make_unique<Impl>();
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
    // Double buffering and depth size shape the window's pixel format, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;

    // GLES 3.0 first (what phones run); desktop GL 3.3 core where a driver offers only that.
    for (bool gles : {true, false}) {
        // The profile is set before the window as well as in TryContext, because SDL may choose
        // the window's GL library and format by it.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_Window* w =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!w) {
            Log::Warning("window (", gles ? "GLES 3.0" : "GL 3.3", "): ", SDL_GetError());
            continue;
        }
        SDL_GLContext ctx = nullptr;
        if (TryContext(w, gles, ctx)) {
            win->_impl->window = w;
            win->_impl->context = ctx;
            win->_gles = gles;
            break;
        }
        Log::Warning("no ", gles ? "GLES 3.0" : "GL 3.3 core", " context: ", SDL_GetError());
        // The window was made for the failed profile, so the next attempt starts with a fresh one.
        SDL_DestroyWindow(w);
    }
    // Both attempts failed. Returning drops win, and its Impl shuts video down again.
    if (!win->_impl->context) {
        Log::Error("cannot create a GL context for the window");
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->_impl->window, win->_impl->context);
    // Swaps wait for the display's refresh. The result is not checked: a driver that refuses still
    // leaves a usable window.
    SDL_GL_SetSwapInterval(1);
    return win;
}

void Window::OpenGamepads() {
    // Repeated calls do nothing, so the subsystem is started once and quit once. After a failure
    // the flag stays false and a later call tries again.
    if (_impl->gamepads) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("game controllers unavailable: ", SDL_GetError());
        return;
    }
    _impl->gamepads = true;
}

Vec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::PumpEvents(Engine& engine, InputSystem* input) {
    Impl& d = *_impl;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(d.window, &ww, &wh);
    Vec2 drawable = DrawableSize();
    // Window coordinates (y down, points) to drawable pixels (y up).
    auto toPixels = [&](int x, int y) {
        // With a 540 x 960 window on a 1080 x 1920 drawable, a click at (270, 240) becomes (540,
        // 1440). The max keeps a window of zero size from dividing by zero.
        return Vec2{x * drawable.x / std::max(1, ww),
                    drawable.y - y * drawable.y / std::max(1, wh)};
    };
    // A close request doesn't end the loop; the events queued behind it are still handled.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input->InjectFocusLost();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (input && e.button.button == SDL_BUTTON_LEFT &&
                    e.button.which != SDL_TOUCH_MOUSEID)
                    input->InjectPointer(
                        0, toPixels(e.button.x, e.button.y),
                        e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up);
                break;
            case SDL_MOUSEMOTION:
                if (input && e.motion.which != SDL_TOUCH_MOUSEID)
                    input->InjectPointer(0, toPixels(e.motion.x, e.motion.y), PointerPhase::Move);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (!input) break;
                auto it = d.fingers.find(e.tfinger.fingerId);
                if (it == d.fingers.end()) {
                    // A move or release of a finger whose press was not seen here is dropped, as
                    // it has no pointer to belong to.
                    if (e.type != SDL_FINGERDOWN) break;
                    it = d.fingers.emplace(e.tfinger.fingerId, d.nextFinger++).first;
                }
                // SDL gives finger positions as fractions of the window, 0 to 1 with y down, so
                // they scale straight to the drawable without toPixels.
                Vec2 p{e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y};
                PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                     : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
                input->InjectPointer(it->second, p, phase);
                // Erased only after the Up is injected, which still needs the number. The next
                // touch gets a new one even if SDL reuses the finger id.
                if (e.type == SDL_FINGERUP) d.fingers.erase(it);
                break;
            }
            case SDL_KEYDOWN:
                // Key repeats are skipped, or holding F1 would make the layer flicker. This works
                // without an InputSystem too.
                if (e.key.keysym.sym == SDLK_F1 && !e.key.repeat)
                    if (auto* r = engine.GetSystem<Renderer>())
                        r->SetDebugLayerShown(engine, !r->debugLayerShown());
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
                    !e.key.repeat && input)
                    input->InjectBack();
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if ((e.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
                     e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) &&
                    input)
                    input->InjectBack();
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // The first pad stays in use until it is removed; others are ignored meanwhile.
                // Here `which` is a device index, but in the removal event it is an instance id,
                // hence the lookup there.
                if (!d.pad) d.pad = SDL_GameControllerOpen(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (d.pad && SDL_GameControllerFromInstanceID(e.cdevice.which) == d.pad) {
                    SDL_GameControllerClose(d.pad);
                    d.pad = nullptr;
                }
                break;
            default:
                break;
        }
    }
    if (input) {
        // Polling events has just refreshed this state, so it is read after the loop. Held keys
        // come from here and not from key events, so a missed release can't leave a direction
        // stuck.
        const Uint8* k = SDL_GetKeyboardState(nullptr);
        input->SetDirectionKeys(
            k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_W], k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_S],
            k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_A], k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_D]);
        // Without a pad the stick is sent as zero, so unplugging one in mid-push lets go of the
        // direction.
        Vec2 stick{0.0f};
        if (d.pad) {
            // SDL's stick y grows downwards; the game's grows up.
            stick.x = SDL_GameControllerGetAxis(d.pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
            stick.y = -SDL_GameControllerGetAxis(d.pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
            float len = glm::length(stick);
            // A corner push can exceed length 1: right and down in full give (1, -1), cut to about
            // (0.71, -0.71). Shorter pushes keep their strength.
            if (len > 1.0f) stick /= len;
        }
        input->SetGamepadStick(stick);
    }
    return open;
}

void Window::Present() {
    SDL_GL_SwapWindow(_impl->window);
}

}  // namespace tether
