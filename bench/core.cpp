// The frame loop's own cost: one frame of an empty scene, one frame of a scene whose 10,000
// objects each carry a component with an Update (alone, and beside a raw virtual loop over as
// many plain objects), and the frame that tears a whole level down.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tether;

constexpr float kFrame = 1.0f / 60.0f;

// A typical small per-frame behaviour: reads the clock and moves a value.
struct Ticker : Component {
    float elapsed = 0.0f;
    void Update() override { elapsed += time().deltaTime; }
};

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Frame(kFrame);
    benchmark::DoNotOptimize(engine.time().frameCount);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithUpdates(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine.scene().CreateObject("Ticker" + std::to_string(i)).AddComponent<Ticker>();
    engine.Frame(kFrame);  // every Start runs here, outside the timing
    for (auto _ : state) engine.Frame(kFrame);
    benchmark::DoNotOptimize(engine.scene().FindObjectOfType<Ticker>()->elapsed);
    state.counters["updates/s"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same per-frame work without the engine: a plain vector of objects with a virtual
// Update reading a clock, the floor any component loop is measured against.
struct RawBehaviour {
    virtual ~RawBehaviour() = default;
    virtual void Update() = 0;
};
struct RawTicker : RawBehaviour {
    explicit RawTicker(const Time* t) : clock(t) {}
    const Time* clock;
    float elapsed = 0.0f;
    void Update() override { elapsed += clock->deltaTime; }
};

// One engine frame of `count` updating components beside one pass of the raw loop over as
// many objects, timed alternately so both see the same machine; the ratio is the engine's
// cost per update over the raw one (the goal is at most 6).
void BM_UpdatesAgainstRawLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine.scene().CreateObject("Ticker" + std::to_string(i)).AddComponent<Ticker>();
    engine.Frame(kFrame);
    Time clock;
    clock.deltaTime = kFrame;
    std::vector<std::unique_ptr<RawBehaviour>> raw;
    raw.reserve(count);
    for (int i = 0; i < count; ++i) raw.push_back(std::make_unique<RawTicker>(&clock));

    double rawSeconds = 0.0, engineSeconds = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (auto& r : raw) r->Update();
        auto t1 = Clock::now();
        engine.Frame(kFrame);
        auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += std::chrono::duration<double>(t2 - t1).count();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(static_cast<RawTicker*>(raw.front().get())->elapsed);
    const double n = static_cast<double>(state.iterations());
    state.counters["raw_us"] = rawSeconds / n * 1e6;
    state.counters["engine_us"] = engineSeconds / n * 1e6;
    state.counters["ratio"] = rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_UpdatesAgainstRawLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A level of `count` objects, each with a transform and a Ticker, destroyed in one frame (as
// the game does when the next level replaces it).
void BM_FrameDestroyingALevel(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GameObject& level = engine.scene().CreateObject("Level");
        for (int i = 0; i < count; ++i)
            engine.scene().CreateObject("Piece", &level.transform()).AddComponent<Ticker>();
        engine.Frame(kFrame);
        engine.scene().Destroy(level);
        state.ResumeTiming();
        engine.Frame(kFrame);
    }
}
BENCHMARK(BM_FrameDestroyingALevel)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
