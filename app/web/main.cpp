// tether in a browser page: the desktop executable's host and frame step, driven by the
// browser's animation frames. The page (web/index.html) turns its address into the options,
// packs the content at /content and mounts the preferences' IndexedDB at /prefs before main.
#include "app/Host.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Report.h"
#include "app/Windowed.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/RectTransform.h"

#include <emscripten.h>

#include <memory>
#include <string>

using namespace tether;

namespace {

/// What runs between animation frames; lives for the page.
struct Page {
    app::Host host;
    std::unique_ptr<app::WindowedFrames> frames;
    double stepMs = 0;       // time spent in the last frame step
    double stepMsTotal = 0;  // and in every step so far
    double headlessMs = -1;  // how long a ?headless run took, once it has run
};
Page* gPage = nullptr;

// The page's own handlers (index.html): a message in place of the canvas, the copy of the
// preference folder to IndexedDB.
EM_JS(void, ShowStopped, (const char* why), {
    if (Module.tetherStopped) Module.tetherStopped(UTF8ToString(why));
});
EM_JS(void, FlushPrefs, (), {
    if (Module.tetherFlushPrefs) Module.tetherFlushPrefs();
});

void Stop(const char* why) {
    emscripten_cancel_main_loop();
    ShowStopped(why);
}

/// One animation frame of the windowed run.
void Frame() {
    Page& page = *gPage;
    const double start = emscripten_get_now();
    const bool more = page.frames->Step();
    page.stepMs = emscripten_get_now() - start;
    page.stepMsTotal += page.stepMs;
    if (!more) Stop(page.frames->code() != 0 ? "The game stopped on an error." : "The game has ended.");
}

}  // namespace

/// The state the page exposes (window.tether.status): the --report fields of the run so far,
/// with the frames run and the time of the frame steps.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tether_status() {
    static std::string text;
    if (!gPage || !gPage->host.engine) return "null";
    nlohmann::json status = app::HostReport(gPage->host);
    status["frames"] = gPage->host.engine->time().frameCount;
    status["stepMs"] = gPage->stepMs;
    status["stepMsTotal"] = gPage->stepMsTotal;
    if (gPage->headlessMs >= 0) status["headlessMs"] = gPage->headlessMs;
    text = status.dump();
    return text.c_str();
}

/// Where a screen-layer object is shown (a path such as /UI/Start/StartButton, or a unique
/// name), for tests and people to touch it: {"x","y"} its centre and {"w","h"} its size, in
/// drawable pixels from the canvas's top left; null when it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tether_locate(const char* target) {
    static std::string text;
    text = "null";
    if (!gPage || !gPage->host.engine || !gPage->host.window) return text.c_str();
    std::string why;
    GameObject* found = app::InputScript::FindTarget(*gPage->host.engine, target, why);
    auto* rect = found && found->activeInHierarchy() ? found->GetComponent<RectTransform>() : nullptr;
    Vec2 c[4];
    if (!rect || !rect->GetScreenCorners(c)) return text.c_str();
    Vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    Vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    const float height = gPage->host.window->DrawableSize().y;  // screen y grows upwards
    text = nlohmann::json{{"x", (lo.x + hi.x) * 0.5f}, {"y", height - (lo.y + hi.y) * 0.5f},
                          {"w", hi.x - lo.x}, {"h", hi.y - lo.y}}
               .dump();
    return text.c_str();
}

/// The page was hidden (another tab, the phone's home screen): the game shows its pause card
/// when it next runs a frame, so the player comes back to a paused game.
extern "C" EMSCRIPTEN_KEEPALIVE void tether_focus_lost() {
    if (!gPage || !gPage->host.engine) return;
    if (InputSystem* input = InputSystem::Of(*gPage->host.engine)) input->InjectFocusLost();
}

int main(int argc, char** argv) {
    gPage = new Page();
    app::Host& host = gPage->host;
    host.startup.Begin();
    if (auto code = app::ParseOptions(argc, argv, host.options)) {
        Stop("The page's options could not be read.");
        return *code;
    }
    app::Options& options = host.options;
    if (options.content.empty()) options.content = "/content";
    host.contentDir = options.content;
    options.prefs = "/prefs";

    if (!app::SetupHost(host) || !app::StartFirstScene(host)) {
        Stop("The game could not start: see the browser's console for why.");
        return 1;
    }
    // Progress survives a reload only once IndexedDB has the file: copy after every save,
    // and once now for a damaged file set aside while loading.
    host.prefs->SetAfterSave([] { FlushPrefs(); });
    FlushPrefs();
    host.startup.Mark("scene");

    if (options.headless) {
        // The desktop's headless loop, all its frames at once and nothing drawn: the
        // simulation alone, timed for comparing the page with the desktop build.
        const double start = emscripten_get_now();
        const int code = app::RunHeadless(host);
        gPage->headlessMs = emscripten_get_now() - start;
        Stop(code == 0 ? "The headless run has ended." : "The headless run stopped on an error.");
        return code;
    }
    gPage->frames = std::make_unique<app::WindowedFrames>(host);
    if (!gPage->frames->Begin()) {
        Stop("The game could not start: see the browser's console for why.");
        return 1;
    }
    // 0: at the browser's display rate; the engine paces nothing itself here.
    emscripten_set_main_loop(Frame, 0, false);
    Log::Info("tether: running in the page");
    return 0;
}
