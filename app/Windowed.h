// The run with a window: opening it, the paced frame loop, screenshots; and the sandboxes,
// small scenes built in code for trying a part of the engine or game alone (--sandbox NAME).
#pragma once

#include "app/Host.h"
#include "app/InputScript.h"

#include <chrono>
#include <optional>

#include <functional>
#include <string>
#include <vector>

namespace tether::app {

/// Opens the window and its GL context; false (logged) when no window can be had.
bool OpenWindow(Host& host);
/// Installs the GL renderer on the open window's context; false (logged) when it fails.
bool InstallRenderer(Host& host);

/// One frame of the windowed run at a time: events, scripted input, the frame, the
/// --screenshot, presenting it and the start-up marks. The desktop loop calls Step in a
/// paced loop; a browser page calls it once per animation frame.
class WindowedFrames {
public:
    explicit WindowedFrames(Host& host) : _host(host) {}
    /// Checks the window, renderer and --input script; false (with code()) when the run
    /// cannot go on.
    bool Begin();
    /// Runs one frame; false once the run is over (window closed, quit, or --frames done).
    bool Step();
    /// The run's exit code so far.
    int code() const { return _code; }
    /// When the last frame began (after its events), for pacing the next one.
    std::chrono::steady_clock::time_point frameStart() const { return _frameStart; }

private:
    using Clock = std::chrono::steady_clock;
    Host& _host;
    std::optional<InputScript> _script;
    int _frames = -1;
    int _frame = 0;
    Clock::time_point _last;
    Clock::time_point _frameStart;
    int _code = 0;
};

/// Events, paced frames and --screenshot until the window closes, a quit or --frames.
int RunWindowed(Host& host);

using SandboxBuilder = std::function<void(Engine&)>;
/// Registers a sandbox scene under a name (from a static initialiser beside its code).
bool RegisterSandbox(const std::string& name, SandboxBuilder build);
/// Builds the named sandbox into the engine's scene; false when no sandbox has that name.
bool BuildSandbox(const std::string& name, Engine& engine);
std::vector<std::string> SandboxNames();

}  // namespace tether::app
