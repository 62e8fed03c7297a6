// The game flow on the shipped content, headless: one frame of the start screen, one frame of
// the second tutorial in play, one level cycle (win, end-screen button, the next level
// created from its template), and the built-in player on each tutorial: how many times real
// time headless play runs, and what building the screen layer's quads costs a drawn frame.
#include "app/Host.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Overlay2D.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

#include "bench/Smoke.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace tether::bench {
namespace {

/// A headless run of the game scene with preferences in a fresh directory.
struct GameRun {
    explicit GameRun(bool autoplay = false) {
        dir = std::filesystem::temp_directory_path() /
              ("tether_bench_flow_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        const char* content = std::getenv("TETHER_CONTENT");
        host.contentDir = content ? content : "content";
        host.options.headless = true;
        host.options.prefs = dir.string();
        host.options.scene = "game";
        host.options.autoplay = autoplay;
        ok = app::SetupHost(host) && app::StartFirstScene(host);
        if (ok) host.engine->Frame(1.0f / 60.0f);
    }
    ~GameRun() {
        host.engine.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    app::Host host;
    bool ok = false;
};

void BM_StartScreenFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    GameRun run;
    if (!run.ok) return state.SkipWithError("the game scene did not load");
    for (auto _ : state) run.host.engine->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_StartScreenFrame);

// One frame of the second tutorial in play: the level chosen from the stored progress, the
// start button pressed, and a second of play run before the timing.
void BM_Tutorial2PlayFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    GameRun run;
    if (!run.ok) return state.SkipWithError("the game scene did not load");
    game::GameManager* gm = game::GameManager::Instance();
    gm->SetLevelNum(1);
    gm->Init();
    for (int i = 0; i < 120; ++i) run.host.engine->Frame(1.0f / 60.0f);
    game::UIManager::Instance()->OnStartGameClick();
    for (int i = 0; i < 60; ++i) run.host.engine->Frame(1.0f / 60.0f);
    for (auto _ : state) run.host.engine->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_Tutorial2PlayFrame);

void BM_LevelCycle(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    GameRun run;
    if (!run.ok) return state.SkipWithError("the game scene did not load");
    game::GameManager* gm = game::GameManager::Instance();
    for (auto _ : state) {
        gm->OnLevelFinished(true);
        game::UIManager::Instance()->OnEndScreenBtnClick(true);
        run.host.engine->Frame(1.0f / 60.0f);  // the old level is destroyed at the frame's end
    }
}
BENCHMARK(BM_LevelCycle);

// Tutorial `range(0)` (0-based) played by the built-in player (`range(1)` 1) or standing
// still after PLAY (0), timed frame by frame after a warm-up of three seconds. Each frame the
// screen layer's quads are also built into a spare overlay, outside the frame's timing: that is
// what a frame drawn in a window pays for the layer.
//   x_real_time  game seconds played per second of headless frames
//   frame_us     one headless frame (and whether it builds the layer's quads itself)
//   ui_build_us  building the layer's quads once
//   ui_share     that build's part of a frame that draws the layer
void BM_TutorialPlaySpeed(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Log::SetConsoleLevel(LogLevel::Error);
    const bool autoplay = state.range(1) != 0;
    GameRun run(autoplay);
    if (!run.ok) return state.SkipWithError("the game scene did not load");
    Engine& engine = *run.host.engine;
    game::GameManager* gm = game::GameManager::Instance();
    gm->SetLevelNum(static_cast<int>(state.range(0)));
    gm->Init();
    if (!autoplay) {
        for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f);
        game::UIManager::Instance()->OnStartGameClick();
    }
    const float dt = 1.0f / 60.0f;
    auto frame = [&] {
        app::BeforeFrame(run.host);
        engine.Frame(dt);
    };
    for (int i = 0; i < 180; ++i) frame();
    Overlay2D spare;
    const Vec2 screen = Camera::ScreenSize(engine);
    double frameSeconds = 0.0, uiSeconds = 0.0;
    std::int64_t frames = 0;
    bool headlessBuildsUi = false;
    auto* nullRenderer = engine.GetSystem<NullRenderer>();
    for (auto _ : state) {
        auto t0 = Clock::now();
        frame();
        auto t1 = Clock::now();
        spare.Clear();
        run.host.uiOverlay->BuildOverlay(spare, screen);
        auto t2 = Clock::now();
        double f = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(f);
        frameSeconds += f;
        uiSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
        if (nullRenderer && nullRenderer->lastFrameStats().overlayQuads > 0)
            headlessBuildsUi = true;
        benchmark::DoNotOptimize(spare.vertices().data());
    }
    if (frames == 0) return;
    double frameUs = frameSeconds / frames * 1e6, uiUs = uiSeconds / frames * 1e6;
    state.counters["x_real_time"] = frames * dt / frameSeconds;
    state.counters["frame_us"] = frameUs;
    state.counters["headless_builds_ui"] = headlessBuildsUi ? 1 : 0;
    state.counters["ui_build_us"] = uiUs;
    state.counters["ui_share"] = uiUs / (headlessBuildsUi ? frameUs : frameUs + uiUs);
    state.counters["ui_quads"] = static_cast<double>(spare.vertices().size() / 6);
}
BENCHMARK(BM_TutorialPlaySpeed)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(CountFor(1200, 2))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tether::bench
BENCHMARK_MAIN();
