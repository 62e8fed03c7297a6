// The run with a window: opening it, the paced frame loop, screenshots; and the sandboxes,
// small scenes built in code for trying a part of the engine or game alone (--sandbox NAME).
#pragma once

#include "app/Host.h"

#include <functional>
#include <string>
#include <vector>

namespace tether::app {

/// Opens the window and its GL context; false (logged) when no window can be had.
bool OpenWindow(Host& host);
/// Installs the GL renderer on the open window's context; false (logged) when it fails.
bool InstallRenderer(Host& host);
/// Events, paced frames and --screenshot until the window closes, a quit or --frames.
int RunWindowed(Host& host);

using SandboxBuilder = std::function<void(Engine&)>;
/// Registers a sandbox scene under a name (from a static initialiser beside its code).
bool RegisterSandbox(const std::string& name, SandboxBuilder build);
/// Builds the named sandbox into the engine's scene; false when no sandbox has that name.
bool BuildSandbox(const std::string& name, Engine& engine);
std::vector<std::string> SandboxNames();

}  // namespace tether::app
