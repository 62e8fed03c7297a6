// The shipped levels, headless: what the loading screen's frames cost while it reads the
// game scene ahead, what a first and a second visit of each level cost, and how even the
// frames of each level are with the built-in player playing it (goals: no loading-screen
// frame over 20 ms, a first visit at most 3 ms, no frame of a level over 5x its median).
#include "app/Host.h"
#include "bench/Smoke.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tether::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// A headless run from `scene` with preferences in a fresh folder that start at `level`.
struct Run {
    Run(const std::string& scene, int level, bool autoplay) {
        dir = fs::temp_directory_path() / ("tether_bench_levels_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Prefs(dir).SetInt("Level", level);
        const char* content = std::getenv("TETHER_CONTENT");
        host.contentDir = content ? content : "content";
        host.options.headless = true;
        host.options.autoplay = autoplay;
        host.options.prefs = dir.string();
        host.options.scene = scene;
        ok = app::SetupHost(host) && app::StartFirstScene(host);
        // Saves are written beside the frames, as in a window: a headless run writes them in
        // the frame that asks, which no player's frame does.
        if (host.prefs) host.prefs->WriteInBackground();
    }
    ~Run() {
        host.autoplayer.reset();
        host.engine.reset();
        host.prefs.reset();  // waits for a save still being written
        fs::remove_all(dir);
    }
    double TimedFrame() {
        const auto t0 = Clock::now();
        app::BeforeFrame(host);
        host.engine->Frame(kDt);
        return MsSince(t0);
    }
    /// A frame of the game timed by the processor time this thread spent in it (µs), which a
    /// busy machine's preemption does not inflate; the built-in player's thinking before it
    /// is not the game's and is left out.
    double CpuTimedFrame() {
        app::BeforeFrame(host);
        const double t0 = ThreadCpuUs();
        host.engine->Frame(kDt);
        return ThreadCpuUs() - t0;
    }
    static double ThreadCpuUs() {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
    }
    fs::path dir;
    app::Host host;
    bool ok = false;
};

int LevelCount() {
    game::GameManager* gm = game::GameManager::Instance();
    return gm ? gm->ListedLevelCount() : 0;
}

// From the entry scene (range(0) 1) or straight into the game scene (0): the longest frame of
// the loading screen; the frame that builds the game scene (through the loading screen) or
// that creates the first level (straight in); and each level created for the first time and
// then again.
void BM_LevelVisits(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    const bool fromEntry = state.range(0) != 0;
    for (auto _ : state) {
        Run run(fromEntry ? "entry" : "game", 0, false);
        if (!run.ok) {
            state.SkipWithError("the first scene did not load");
            break;
        }
        double loadingWorst = 0.0, gameSceneFrame = 0.0;
        if (fromEntry) {
            for (int f = 0; f < 600 && !game::GameManager::Instance(); ++f) {
                const double ms = run.TimedFrame();
                if (game::GameManager::Instance())
                    gameSceneFrame = ms;  // the game scene was built at its end
                else
                    loadingWorst = std::max(loadingWorst, ms);
            }
        } else {
            gameSceneFrame = run.TimedFrame();
        }
        game::GameManager* gm = game::GameManager::Instance();
        if (!gm) {
            state.SkipWithError("the game scene did not start");
            break;
        }
        run.TimedFrame();
        const int levels = std::min(LevelCount(), CountFor(1000, 2));
        double firstWorst = 0.0, warmWorst = 0.0, firstSum = 0.0, warmSum = 0.0;
        for (int pass = 0; pass < 2; ++pass)
            for (int n = 0; n < levels; ++n) {
                gm->SetLevelNum(n);
                const auto t0 = Clock::now();
                gm->Init();
                const double ms = MsSince(t0);
                run.TimedFrame();  // the old level goes at the frame's end
                (pass == 0 ? firstWorst : warmWorst) =
                    std::max(pass == 0 ? firstWorst : warmWorst, ms);
                (pass == 0 ? firstSum : warmSum) += ms;
            }
        state.counters["loading_worst_frame_ms"] = loadingWorst;
        state.counters["game_scene_frame_ms"] = gameSceneFrame;
        state.counters["first_visit_worst_ms"] = firstWorst;
        state.counters["first_visit_mean_ms"] = levels ? firstSum / levels : 0.0;
        state.counters["warm_visit_worst_ms"] = warmWorst;
        state.counters["warm_visit_mean_ms"] = levels ? warmSum / levels : 0.0;
    }
    state.SetLabel(fromEntry ? "through the loading screen" : "straight into the game scene");
}
BENCHMARK(BM_LevelVisits)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

struct Evenness {
    double medianUs = 0, worstUs = 0;
    int worstFrame = 0;
    double onePlayWorstUs = 0;  // the worst of the first play alone
    std::vector<std::pair<int, double>> slowest;  // (frame, µs), the slowest first
};
std::map<int, Evenness> g_levels;

/// The frames of one play of `level` by the built-in player, in processor time (µs); empty
/// with `why` set when the play could not be had.
std::vector<double> PlayFrames(int level, int frames, std::string& why) {
    Run run("game", level, true);
    if (!run.ok) {
        why = "the game scene did not load";
        return {};
    }
    run.TimedFrame();  // creates the level
    if (level >= LevelCount()) return {};
    auto playing = [] {
        game::UIManager* ui = game::UIManager::Instance();
        return ui && ui->CurrentState() == game::UIState::ActionPhase;
    };
    for (int f = 0; f < 600 && !playing(); ++f) run.TimedFrame();
    std::vector<double> us;
    for (int f = 0; f < frames && playing(); ++f) us.push_back(run.CpuTimedFrame());
    if (us.empty()) why = "the built-in player did not start the level";
    return us;
}

// Level range(0) (0-based, tutorials first) played by the built-in player: the frames of its
// first 30 s of play (from PLAY until the level is won, lost or 30 s have passed), their
// median and the worst, in processor time. A play with the same seed repeats every frame's
// work, so the level is played three times and each frame counts at its least: a frame that
// another program's work on the machine slowed is not the game's (the first play's own worst
// is kept beside it).
void BM_LevelFrames(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const int frames = CountFor(1800, 5);
        std::string why;
        std::vector<double> us = PlayFrames(level, frames, why);
        if (us.empty()) {
            if (!why.empty()) state.SkipWithError(why.c_str());
            break;
        }
        const double onePlayWorst = *std::max_element(us.begin(), us.end());
        for (int play = 1; play < CountFor(3, 1); ++play) {
            const std::vector<double> again = PlayFrames(level, frames, why);
            if (again.size() != us.size()) {
                state.SkipWithError("a play with the same seed ran a different number of frames");
                return;
            }
            for (std::size_t f = 0; f < us.size(); ++f) us[f] = std::min(us[f], again[f]);
        }
        Evenness e;
        const auto worst = std::max_element(us.begin(), us.end());
        e.worstUs = *worst;
        e.worstFrame = static_cast<int>(worst - us.begin()) + 1;
        e.onePlayWorstUs = onePlayWorst;
        for (std::size_t f = 0; f < us.size(); ++f) e.slowest.emplace_back(static_cast<int>(f) + 1, us[f]);
        const std::size_t kept = std::min<std::size_t>(5, e.slowest.size());
        std::partial_sort(e.slowest.begin(), e.slowest.begin() + kept, e.slowest.end(),
                          [](const auto& a, const auto& b) { return a.second > b.second; });
        e.slowest.resize(kept);
        std::sort(us.begin(), us.end());
        e.medianUs = us[us.size() / 2];
        g_levels[level] = e;
        state.counters["median_us"] = e.medianUs;
        state.counters["worst_us"] = e.worstUs;
        state.counters["worst_to_median"] = e.worstUs / e.medianUs;
        state.counters["one_play_worst_us"] = e.onePlayWorstUs;
    }
}
BENCHMARK(BM_LevelFrames)->DenseRange(0, 12)->Iterations(1)->Unit(benchmark::kMillisecond);

void PrintTable() {
    if (g_levels.empty()) return;
    std::printf("\nShipped levels with the built-in player (goal: worst frame at most 5x median;"
                " each frame at its least of three plays)\n");
    std::printf("  %6s %10s %10s %8s %7s %15s   %s\n", "level", "median us", "worst us", "ratio",
                "frame", "one play worst", "slowest frames (frame: us)");
    for (const auto& [n, e] : g_levels) {
        std::printf("  %6d %10.1f %10.1f %7.1fx %7d %15.1f  ", n, e.medianUs, e.worstUs,
                    e.worstUs / e.medianUs, e.worstFrame, e.onePlayWorstUs);
        for (const auto& [frame, us] : e.slowest) std::printf(" %d: %.0f", frame, us);
        std::printf("\n");
    }
}

}  // namespace
}  // namespace tether::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tether::bench::PrintTable();
    return 0;
}
