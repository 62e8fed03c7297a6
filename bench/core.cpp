// The frame loop's own cost: one frame of an empty scene, one frame of a scene whose 10,000
// objects each carry a component with an Update, and the frame that tears a whole level down.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <string>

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
