// tether: the game's executable. Parses the command line, builds the engine and runs it.
#include "app/Host.h"
#include "app/Options.h"
#include "app/Report.h"
#include "app/StopSignals.h"
#include "app/Validate.h"
#include "app/Windowed.h"

#include "engine/core/Log.h"

#include <SDL.h>

using namespace tether;

namespace {
// SDL allocates the path, so it is copied into the string before being freed; when SDL returns
// null, the folder is .tether under the working directory.
std::string DefaultPrefsDir() {
    char* path = SDL_GetPrefPath("Tether", "Tether");
    std::string dir = path ? path : ".tether";
    SDL_free(path);
    return dir;
}
}  // namespace

int main(int argc, char** argv) {
    app::CatchStopSignals();
    app::Host host;
    host.startup.Begin();
    // Tests whether a code came back, not its value, so a returned 0 also ends the run here.
    if (auto code = app::ParseOptions(argc, argv, host.options)) return *code;
    app::Options& options = host.options;
    host.contentDir = app::ResolveContentDir(options, argv[0]);
    if (options.prefs.empty()) options.prefs = DefaultPrefsDir();

    // [data] --validate: check content and exit here.
    if (options.validate)
        return app::RunValidate(options.validateDir.empty() ? host.contentDir : options.validateDir);
    // [data] end

    if (!app::SetupHost(host)) return 1;
    host.startup.Mark("setup");
    if (!app::StartFirstScene(host)) return 1;
    host.startup.Mark("scene");

    int code = 0;
    if (options.headless) {
        code = app::RunHeadless(host);
    } else {
        // [render]
        code = app::RunWindowed(host);
    }

    // A caught signal replaces the run's own code, yet the report below is still written.
    if (const int signal = app::StopSignal()) {
        Log::Info("stopped by signal ", signal, " after ", host.engine->time().frameCount,
                  " frames");
        code = app::StopExitCode(signal);
    }

    if (!options.report.empty()) {
        auto report = app::MakeReport(*host.engine, app::HostReport(host));
        // A failed write turns 0 into 1 but keeps an earlier nonzero code, say 3.
        if (!app::WriteReport(options.report, report)) code = code ? code : 1;
    }
    // The log line and report above read the engine, so it must outlive them.
    host.engine.reset();
    return code;
}
