// A smoke run: CI starts every benchmark binary with TETHER_BENCH_SMOKE=1 (see
// bench/CMakeLists.txt) to show that each still runs to its end. The benchmarks that fix
// their own counts of frames, rounds or repeats take the smaller count then; their timings
// mean nothing in such a run.
#pragma once

#include <cstdlib>

namespace tether::bench {

inline bool SmokeRun() {
    const char* v = std::getenv("TETHER_BENCH_SMOKE");
    return v && *v && *v != '0';
}

/// `full` in a timed run, `smoke` in a smoke run.
inline int CountFor(int full, int smoke = 1) {
    return SmokeRun() ? smoke : full;
}

}  // namespace tether::bench
