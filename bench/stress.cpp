// Big fights: the stress level (bench/StressLevel.h) played headless at 30, 100 and 300
// enemies and the melee boss, the player standing in the fight. Each size is timed frame by
// frame after a warm-up of two seconds; the table after the run gives the mean, the worst
// second (the slowest 60 frames in a row), the 99th percentile, the cost of each size
// against the one before it and how many pairs of objects the simulation kept on average (the
// bounds that meet: how tightly the fight packs).
//
//   bench_stress                       the timed run
//   bench_stress --write-level N FILE  writes the level of N enemies to FILE (to play it,
//                                      put it in a copy of content/ as levels/main_1.yaml)
#include "app/Host.h"
#include "bench/Smoke.h"
#include "bench/StressLevel.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <vector>

namespace tether::bench {
namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

/// A copy of the shipped content whose first main level is the stress level, played from
/// the start screen with preferences in a fresh folder.
struct StressRun {
    explicit StressRun(int enemies) {
        dir = fs::temp_directory_path() / ("tether_bench_stress_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const char* shipped = std::getenv("TETHER_CONTENT");
        fs::copy(shipped ? shipped : "content", dir / "content", fs::copy_options::recursive);
        std::ofstream(dir / "content/levels/main_1.yaml") << StressLevelYaml(enemies);
        host.contentDir = (dir / "content").string();
        host.options.headless = true;
        host.options.prefs = (dir / "prefs").string();
        host.options.scene = "game";
        ok = app::SetupHost(host) && app::StartFirstScene(host);
        if (!ok) return;
        host.engine->Frame(kDt);
        game::GameManager* gm = game::GameManager::Instance();
        gm->SetLevelNum(3);  // after the three tutorials
        gm->Init();
        ok = gm->CurrentLevel() != nullptr;
        for (int i = 0; i < 60; ++i) host.engine->Frame(kDt);
        game::UIManager::Instance()->OnStartGameClick();
    }
    ~StressRun() {
        host.engine.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    app::Host host;
    bool ok = false;
};

struct Figures {
    double meanUs = 0, worstSecondUs = 0, p99Us = 0;
    double pairs = 0;
};
std::map<int, Figures> g_figures;

Figures FiguresOf(std::vector<double> us) {
    Figures f;
    if (us.empty()) return f;
    f.meanUs = std::accumulate(us.begin(), us.end(), 0.0) / static_cast<double>(us.size());
    const std::size_t second = std::min<std::size_t>(60, us.size());
    double window = std::accumulate(us.begin(), us.begin() + second, 0.0);
    f.worstSecondUs = window;
    for (std::size_t i = second; i < us.size(); ++i) {
        window += us[i] - us[i - second];
        f.worstSecondUs = std::max(f.worstSecondUs, window);
    }
    f.worstSecondUs /= static_cast<double>(second);
    std::sort(us.begin(), us.end());
    f.p99Us = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    return f;
}

void BM_StressFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Log::SetConsoleLevel(LogLevel::Error);
    const int enemies = static_cast<int>(state.range(0));
    StressRun run(enemies);
    if (!run.ok) return state.SkipWithError("the stress level did not load");
    for (int i = 0; i < CountFor(120, 2); ++i) run.host.engine->Frame(kDt);
    PhysicsWorld* physics = PhysicsWorld::Of(*run.host.engine);
    std::vector<double> us;
    double pairs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        run.host.engine->Frame(kDt);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
        if (physics) pairs += static_cast<double>(physics->BoundsPairCount());
    }
    Figures f = FiguresOf(us);
    if (!us.empty()) f.pairs = pairs / static_cast<double>(us.size());
    g_figures[enemies] = f;
    state.counters["frame_us"] = f.meanUs;
    state.counters["worst_second_us"] = f.worstSecondUs;
    state.counters["p99_us"] = f.p99Us;
    state.counters["frame_share"] = f.meanUs / (kDt * 1e6);
    state.counters["pairs"] = f.pairs;
}
BENCHMARK(BM_StressFrame)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Iterations(CountFor(600, 3))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void PrintTable() {
    if (g_figures.empty()) return;
    std::printf("\nStress level, enemies + boss (goals: 300 at most 1500 us a frame, "
                "100 to 300 at most 3.5x)\n");
    std::printf("  %8s %10s %8s %14s %10s %8s %8s\n", "enemies", "us/frame", "share",
                "worst 1 s us", "p99 us", "ratio", "pairs");
    const Figures* before = nullptr;
    for (const auto& [n, f] : g_figures) {
        std::printf("  %8d %10.1f %7.2f%% %14.1f %10.1f", n, f.meanUs,
                    f.meanUs / (kDt * 1e6) * 100.0, f.worstSecondUs, f.p99Us);
        if (before)
            std::printf(" %7.2fx", f.meanUs / before->meanUs);
        else
            std::printf(" %8s", "");
        std::printf(" %8.0f\n", f.pairs);
        before = &f;
    }
}

}  // namespace
}  // namespace tether::bench

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-level") == 0) {
        std::ofstream out(argv[3]);
        out << tether::bench::StressLevelYaml(std::atoi(argv[2]));
        return out ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tether::bench::PrintTable();
    return 0;
}
