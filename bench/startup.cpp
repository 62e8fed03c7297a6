// Cold start of the game in a window: each run is a new process of the built game with fresh
// preferences, timed from just before it is started (TETHER_LAUNCH_NS) to its first frame
// shown and to its start screen, as its --report "startup" field records them. The start
// screen comes after the entry scene's loading screen (1.5 s of game time), so its figure is
// that wait plus what loading the game scene costs. Needs a display: without one the bench
// runs itself again under `xvfb-run -a` (skipped when that is not installed).
#include "bench/Smoke.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using tether::bench::CountFor;

namespace fs = std::filesystem;

constexpr double kGoalMs = 150.0;  // first windowed frame
constexpr int kFrames = 150;       // enough for the start screen after the loading screen

std::string ContentDir() {
    const char* dir = std::getenv("TETHER_CONTENT");
    return dir ? dir : TETHER_SOURCE_DIR "/content";
}

/// One launch of the game; its "startup" report, or null when the run failed.
nlohmann::json Launch(const std::vector<std::string>& extra, int run) {
    const fs::path dir = fs::temp_directory_path() /
                         ("tether_startup_" + std::to_string(::getpid()) + "_" + std::to_string(run));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string report = (dir / "report.json").string();
    std::vector<std::string> args = {TETHER_EXE,  "--frames", std::to_string(kFrames),
                                     "--prefs",   (dir / "prefs").string(),
                                     "--report",  report,
                                     "--content", ContentDir()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::string launch =
        std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    const pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::setenv("TETHER_LAUNCH_NS", launch.c_str(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        fs::remove_all(dir);
        return nullptr;
    }
    nlohmann::json startup;
    std::ifstream in(report);
    nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    if (!r.is_discarded() && r.contains("startup")) startup = r["startup"];
    fs::remove_all(dir);
    return startup;
}

void ColdStart(benchmark::State& state, std::vector<std::string> extra) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (the bench runs itself under xvfb-run when it can)");
        return;
    }
    static int run = 0;
    double main = 0, display = 0, window = 0, renderer = 0, first = 0, start = 0;
    for (auto _ : state) {
        nlohmann::json s = Launch(extra, ++run);
        if (!s.is_object() || s.value("from", "") != "launch" || !s.contains("startScreenMs")) {
            state.SkipWithError("the game did not start, or reported no start-up times");
            return;
        }
        main += s.value("mainMs", 0.0);
        display += s.value("displayMs", 0.0);
        window += s.value("windowMs", 0.0);
        renderer += s.value("rendererMs", 0.0);
        first += s.value("firstFrameMs", 0.0);
        start += s.value("startScreenMs", 0.0);
        state.SetIterationTime(s.value("firstFrameMs", 0.0) / 1000.0);
    }
    using C = benchmark::Counter;
    state.counters["main_ms"] = C(main, C::kAvgIterations);
    state.counters["display_ms"] = C(display, C::kAvgIterations);
    state.counters["window_ms"] = C(window, C::kAvgIterations);
    state.counters["renderer_ms"] = C(renderer, C::kAvgIterations);
    state.counters["firstFrame_ms"] = C(first, C::kAvgIterations);
    state.counters["startScreen_ms"] = C(start, C::kAvgIterations);
    state.counters["goal_ms"] = kGoalMs;
    state.counters["ratio_to_goal"] = C(first / kGoalMs, C::kAvgIterations);
}

// The time of each benchmark is the first windowed frame; the counters are milestones (ms
// from launch, averaged over the runs).
void Repeated(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(CountFor(6))
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
        });
}
BENCHMARK_CAPTURE(ColdStart, window_with_sound, std::vector<std::string>{})->Apply(Repeated);
BENCHMARK_CAPTURE(ColdStart, window_muted, std::vector<std::string>{"--mute"})->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
    // No display: run again under a virtual one, once.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("TETHER_BENCH_XVFB")) {
        ::setenv("TETHER_BENCH_XVFB", "1", 1);
        std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                                         fs::canonical("/proc/self/exe").string()};
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        std::vector<char*> xargv;
        for (std::string& a : args) xargv.push_back(a.data());
        xargv.push_back(nullptr);
        ::execvp("xvfb-run", xargv.data());  // returns only when xvfb-run is not installed
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
