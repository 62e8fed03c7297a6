// The game flow on the shipped content, headless: one frame of the start screen, one frame of
// the second tutorial in play, and one level cycle (win, end-screen button, the next level
// created from its template).
#include "app/Host.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace tether::bench {
namespace {

/// A headless run of the game scene with preferences in a fresh directory.
struct GameRun {
    GameRun() {
        dir = std::filesystem::temp_directory_path() /
              ("tether_bench_flow_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        const char* content = std::getenv("TETHER_CONTENT");
        host.contentDir = content ? content : "content";
        host.options.headless = true;
        host.options.prefs = dir.string();
        host.options.scene = "game";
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

}  // namespace
}  // namespace tether::bench
BENCHMARK_MAIN();
