// Installation of the engine layers for a run, in dependency order.
#include "app/Host.h"

// [game] includes
#include "app/InputScript.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/FileWatcher.h"
#include "engine/platform/HapticsRecorder.h"
#include "engine/platform/SocialClientLocal.h"
#include "game/core/DebugAids.h"
#include "game/core/GameManager.h"
#include "game/gameplay/player/LaunchReadiness.h"
#include "game/ui/UIManager.h"

#include <cstdlib>
#include <optional>
// [game] end

#include "app/Windowed.h"
#include "engine/audio/AudioMixerSdl.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "app/StartChecks.h"
#include "app/StopSignals.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/ProjectFile.h"

#include <algorithm>
#include <chrono>
#include <future>
#include "engine/platform/InputSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"

namespace tether::app {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A page without threads does the work beside the frames in the call that waits for it.
constexpr std::launch kBesideWork = std::launch::deferred;
constexpr bool kThreads = false;
#else
constexpr std::launch kBesideWork = std::launch::async;
constexpr bool kThreads = true;
#endif

/// The project settings, or the errors that refuse the content: the same refusals as
/// --validate, with the same messages, so content the game cannot start or play with stops
/// it here, not in a scene that never comes. Reads files only (it runs beside the window's
/// opening): it logs nothing and touches no engine.
data::DataErrors CheckContent(const std::string& contentDir, const Options& options,
                              ProjectSettings& project) {
    data::DirectoryContent content(contentDir);
    data::DataErrors errors;
    if (auto missing = data::MissingProjectFile(content)) return {*missing};
    if (!data::LoadProjectSettings(content, project, errors)) return errors;
    if (options.sandbox.empty()) errors = data::CheckStartable(content, project, options.scene);
    return errors;
}
}  // namespace

bool SetupHost(Host& host) {
    host.prefs = std::make_unique<Prefs>(host.options.prefs);
    // A window's frames never wait for the disk: a win's save is written beside them (a page
    // keeps its files in memory, where a save is cheap). A headless run writes each save
    // before it goes on, so what a script or a test reads from the file is what it did.
    if (kThreads && !host.options.headless) host.prefs->WriteInBackground();
    ProjectSettings project;
    // [data] read content/project.yaml into `project` here.
    RegisterStartChecks();
    // A window takes the longest to come; the content is checked meanwhile.
    auto checked = std::async(kBesideWork, [&host, &project] {
        return CheckContent(host.contentDir, host.options, project);
    });
    const bool windowOpen = host.options.headless || OpenWindow(host);
    const data::DataErrors errors = checked.get();
    if (!windowOpen) return false;
    if (!errors.empty()) {
        for (auto& e : errors) Log::Error(e.ToString());
        return false;
    }
    // [data] end
    host.engine = std::make_unique<Engine>(project, host.options.seed);
    Engine& engine = *host.engine;
    engine.SetService<Prefs>(host.prefs.get());
    // [physics] add the physics system here.
    PhysicsWorld::Install(engine);
    // [nav] the navigation mesh, built from the physics world's static colliders.
    NavMesh::Install(engine);
    // [render/ui/platform] add renderer, screen layer and input here.
    Texture::SetContentRoot(host.contentDir);
    engine.AddSystem(std::make_unique<InputSystem>());
    if (host.options.headless) {
        engine.AddSystem(std::make_unique<NullRenderer>());
        if (!host.options.screenshot.empty()) Log::Warning("--screenshot needs a window; ignored");
    } else if (!InstallRenderer(host)) {
        return false;
    }
    host.uiOverlay = std::make_unique<UIOverlay>(engine);
    engine.GetSystem<Renderer>()->AddOverlaySource(host.uiOverlay.get());
    // Sandboxes built in code; names they do not know are left to the level-data loader.
    if (!host.options.sandbox.empty()) BuildSandbox(host.options.sandbox, engine);
    // [render/ui/platform] end
    // [data] install the scene loader here.
    host.levelLoader = std::make_unique<data::LevelLoader>(
        engine, std::make_unique<data::DirectoryContent>(host.contentDir));
    engine.SetService<SceneLoader>(host.levelLoader.get());
    // [data] end
    // [audio] the mixer in a window, a recording of the plays otherwise (headless, --mute, or
    // a machine without sound output, which Open has warned about once). A window opens the
    // mixer after its first frame (FinishStartup); a recording plays until then.
    {
        host.soundOutputPending = !host.options.headless && !host.options.mute;
        // A headless run is never heard: its sounds are measured, not rendered.
        auto library = std::make_unique<SoundLibrary>(
            std::make_unique<data::DirectoryContent>(host.contentDir),
            host.options.headless ? SoundLibrary::Samples::LengthOnly
                                  : SoundLibrary::Samples::Rendered);
        Engine* clock = host.engine.get();
        host.audio = std::make_unique<AudioSystem>(std::move(library),
                                                   std::make_unique<AudioRecorder>(),
                                                   host.options.seed,
                                                   [clock] { return clock->time().unscaledTime; });
        host.audio->SetMuted(host.options.mute);
        engine.SetService<AudioSystem>(host.audio.get());
    }
    // [audio] end
    // [game] register game services here.
    {
        // The services live exactly as long as the engine: a system it owns holds them, and
        // the engine tears the scene down before its systems.
        struct GameServices : EngineSystem {
            std::unique_ptr<AnalyticsClient> analytics;
            std::unique_ptr<Haptics> haptics;
            game::DebugAids debugAids;
        };
        auto& services = engine.AddSystem(std::make_unique<GameServices>());
        services.analytics = AnalyticsClient::ForThisPlatform(host.prefs->directory());
        engine.SetService<AnalyticsClient>(services.analytics.get());
        // Headless runs record haptics instead of touching devices.
        if (host.options.headless)
            services.haptics = std::make_unique<HapticsRecorder>();
        else
            services.haptics = Haptics::ForThisPlatform();
        engine.SetService<Haptics>(services.haptics.get());
        services.debugAids.winLoseCorner = host.options.debug;
        engine.SetService<game::DebugAids>(&services.debugAids);
        // TETHER_SOCIAL_FAIL=1 makes the local social client fail its initialisation.
        const char* fail = std::getenv("TETHER_SOCIAL_FAIL");
        auto& social = engine.AddSystem(
            std::make_unique<SocialClientLocal>(2, fail && std::string_view(fail) == "1"));
        engine.SetService<SocialClient>(&social);
    }
    if (host.options.autoplay)
        host.autoplayer = std::make_unique<autoplay::Autoplayer>(host.options.seed);
    if (host.options.watch)
        host.levelWatch = std::make_unique<LevelWatch>(engine, *host.levelLoader, host.contentDir,
                                                       FileWatcher::ForThisPlatform());
    // [game] end
    return true;
}

bool StartFirstScene(Host& host) {
    // [data] load host.options.scene (or host.options.sandbox) here.
    const std::string& sandbox = host.options.sandbox;
    if (!sandbox.empty()) {
        auto built = SandboxNames();
        if (std::find(built.begin(), built.end(), sandbox) != built.end()) return true;
        return host.levelLoader->LoadSceneFile("sandbox/" + sandbox + ".yaml");
    }
    return host.levelLoader->LoadSceneNow(host.options.scene);
    // [data] end
}

nlohmann::json HostReport(Host& host) {
    nlohmann::json r = nlohmann::json::object();
    // [game] level number, type, display number, coins, screen state, analytics events.
    {
        Engine& engine = *host.engine;
        game::GameManager* gm = game::GameManager::Instance();
        // Progress is persisted, so it is known even before the game scene is loaded.
        r["levelNumber"] = gm ? gm->LevelNum() : std::max(0, host.prefs->GetInt("Level", 0));
        r["coins"] = gm ? gm->Coins() : host.prefs->GetInt("Coins", 0);
        r["levelType"] = nullptr;
        r["displayLevel"] = nullptr;
        if (gm && gm->CurrentLevel()) {
            r["levelType"] = gm->CurLevelType() == game::LevelType::Tutorial ? "Tutorial" : "Main";
            r["displayLevel"] = gm->CurDisplayLevel();
        }
        r["levelError"] = gm && !gm->LevelError().empty() ? nlohmann::json(gm->LevelError())
                                                          : nlohmann::json();
        game::UIManager* ui = game::UIManager::Instance();
        auto state = ui ? ui->CurrentState() : std::nullopt;
        r["screenState"] = state ? nlohmann::json(game::UIStateName(*state)) : nlohmann::json();
        auto* analytics = engine.GetService<AnalyticsClient>();
        r["analyticsEvents"] = analytics ? analytics->EventsSent() : 0;
        if (auto* recorder = dynamic_cast<HapticsRecorder*>(engine.GetService<Haptics>()))
            r["hapticsPlayed"] = recorder->playCount();
        // Launches of the level in play, and releases that came while none was possible.
        game::LaunchReadiness* readiness = game::LaunchReadiness::Instance();
        r["launches"] = readiness ? readiness->Launches() : 0;
        r["releases"] = readiness ? readiness->Releases() : 0;
        r["refusedReleases"] = readiness ? readiness->RefusedReleases() : 0;
        if (host.audio) r["soundsPlayed"] = host.audio->soundsPlayed();
        if (host.autoplayer) r["autoplay"] = host.autoplayer->Report();
        if (!host.options.headless) r["startup"] = host.startup.ToJson();
    }
    // [game] end
    return r;
}

void FinishStartup(Host& host) {
    if (host.window) host.window->OpenGamepads();
    if (auto* gl = host.engine ? host.engine->GetSystem<GlRenderer>() : nullptr) gl->PrepareAll();
    if (host.soundOutputPending && host.audio) {
        host.soundOutputPending = false;
        // Opening the output can hold its caller for a tenth of a second (SDL waits on its
        // audio thread): it opens beside the frames, which play on through the recording.
        host.soundOutput = std::async(kBesideWork, [] { return AudioMixerSdl::Open(); });
    }
    host.startup.Mark("finished");
}

bool StartScreenShown(Host&) {
    game::UIManager* ui = game::UIManager::Instance();
    auto state = ui ? ui->CurrentState() : std::nullopt;
    return state && *state == game::UIState::Start;
}

void BeforeFrame(Host& host) {
    // Ready, or deferred: a page without threads opens it here, in the frame that asks.
    if (host.soundOutput.valid() &&
        host.soundOutput.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
        if (auto mixer = host.soundOutput.get(); mixer && host.audio) {
            // Every sound is rendered before the mixer takes over, so no first strike waits
            // for its samples.
            host.audio->library().LoadAll();
            host.audio->ReplaceDevice(std::move(mixer));
        }
    }
    // The sounds are read one a frame from the first frame on (the loading screen, or a start
    // screen), so neither a first strike nor the win's music reads its file in play.
    if (host.audio && !host.soundsRead) host.soundsRead = !host.audio->library().LoadNext();
    if (host.levelWatch) host.levelWatch->BeforeFrame();
    if (host.autoplayer) host.autoplayer->BeforeFrame(*host.engine);
}

int RunHeadless(Host& host) {
    Engine& engine = *host.engine;
    int frames = host.options.frames >= 0 ? host.options.frames : 600;
    // [game] scripted input (--input FILE)
    std::optional<InputScript> script;
    if (!host.options.input.empty()) {
        std::vector<std::string> errors;
        script = InputScript::Load(host.options.input, errors);
        if (!script) {
            for (const std::string& e : errors) Log::Error(e);
            return 2;
        }
    }
    // [game] end
    for (int i = 0; i < frames && !engine.quitRequested() && !StopSignal(); ++i) {
        if (script) script->BeforeFrame(engine);  // [game]
        BeforeFrame(host);
        engine.Frame(host.options.dt);
    }
    // [game] an entry that could not be played fails the run: its checks would mean nothing
    int code = 0;
    if (script && script->failures() > 0) {
        Log::Error("input script: ", script->failures(), " entries could not be played");
        code = 3;
    }
    if (script && !script->finished()) {
        const auto& left = script->unplayed();
        for (std::size_t i = 0; i < left.size() && i < 5; ++i)
            Log::Error(left[i].where, ": entry for frame ", left[i].frame,
                       " comes after the last frame of the run (", engine.time().frameCount,
                       ") and was never played");
        Log::Error("input script: ", left.size(), " entries were never played");
        code = 3;
    }
    // A level that could not be built is a failed run, even when the script went through.
    if (game::GameManager* gm = game::GameManager::Instance(); gm && gm->RefusedLevels() > 0) {
        Log::Error("the run met ", gm->RefusedLevels(), " level(s) that could not be built");
        if (code == 0) code = 4;
    }
    // [game] end
    return code;
}

}  // namespace tether::app
