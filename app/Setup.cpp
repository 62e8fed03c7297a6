// Installation of the engine layers for a run, in dependency order.
#include "app/Host.h"

#include "engine/core/Log.h"

namespace tether::app {

bool SetupHost(Host& host) {
    host.prefs = std::make_unique<Prefs>(host.options.prefs);
    ProjectSettings project;
    // [data] read content/project.yaml into `project` here.
    host.engine = std::make_unique<Engine>(project, host.options.seed);
    Engine& engine = *host.engine;
    engine.SetService<Prefs>(host.prefs.get());
    // [physics] add the physics system here.
    // [render/ui/platform] add renderer, screen layer and input here.
    // [data] install the scene loader here.
    // [game] register game services here.
    return true;
}

bool StartFirstScene(Host& host) {
    // [data] load host.options.scene (or host.options.sandbox) here.
    (void)host;
    return true;
}

nlohmann::json HostReport(Host& host) {
    nlohmann::json r = nlohmann::json::object();
    // [game] level number, type, display number, coins, screen state, analytics events.
    (void)host;
    return r;
}

int RunHeadless(Host& host) {
    Engine& engine = *host.engine;
    int frames = host.options.frames >= 0 ? host.options.frames : 600;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Frame(host.options.dt);
    return 0;
}

}  // namespace tether::app
