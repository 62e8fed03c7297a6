// Memory over a long headless run: the built-in player plays the game scene for a million
// frames, and the resident size is read at 100,000 frames and at the end (goal: the two within
// 1 MB, so nothing a run keeps grows with its length).
#include "app/Host.h"
#include "bench/Smoke.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tether::bench {
namespace {

namespace fs = std::filesystem;

/// The resident set of this process (MB), from /proc.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

void BM_MillionHeadlessFrames(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    const int early = CountFor(100000, 10), total = CountFor(1000000, 20);
    for (auto _ : state) {
        const fs::path dir =
            fs::temp_directory_path() / ("tether_bench_memory_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        app::Host host;
        const char* content = std::getenv("TETHER_CONTENT");
        host.contentDir = content ? content : "content";
        host.options.headless = true;
        host.options.autoplay = true;
        host.options.prefs = dir.string();
        host.options.scene = "game";
        if (!app::SetupHost(host) || !app::StartFirstScene(host)) {
            state.SkipWithError("the game scene did not load");
            break;
        }
        double atEarly = 0.0;
        for (int f = 1; f <= total; ++f) {
            app::BeforeFrame(host);
            host.engine->Frame(host.options.dt);
            if (f == early) atEarly = ResidentMb();
        }
        const double atEnd = ResidentMb();
        state.counters["rss_100k_mb"] = atEarly;
        state.counters["rss_1m_mb"] = atEnd;
        state.counters["growth_mb"] = atEnd - atEarly;
        std::printf("\nResident size: %.2f MB at %d frames, %.2f MB at %d (growth %.2f MB; goal "
                    "within 1 MB)\n",
                    atEarly, early, atEnd, total, atEnd - atEarly);
        host.autoplayer.reset();
        host.engine.reset();
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_MillionHeadlessFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tether::bench

BENCHMARK_MAIN();
