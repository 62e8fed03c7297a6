// Loading time of level data: a scene of 1,000 objects (components with numbers, vectors,
// colours, references and listeners), checked only, and checked and built.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/SceneText.h"
#include "engine/math/Color.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tether::bench {

class BenchPiece : public Component {
public:
    TETHER_BINDING(BenchPiece);
    void Hit(float amount) { _speed += amount; }

    float _speed = 0;
    Vec3 _offset{0.0f};
    Color _tint;
    Ref<GameObject> _next;
    WiredEvent<> _onHit;
};
TETHER_COMPONENT(BenchPiece, Component) {
    TETHER_FIELD(_speed);
    TETHER_FIELD(_offset);
    TETHER_FIELD(_tint);
    TETHER_FIELD(_next);
    TETHER_FIELD(_onHit);
    TETHER_OP(Hit);
}

namespace {
// Ten groups of a hundred objects, each naming its neighbour by a relative path.
std::string SceneOf(int objects) {
    std::string y = "objects:\n";
    const int perGroup = 100;
    // Starts a new group every 100 objects: 1000 gives ten full groups, 250 would give groups of
    // 100, 100 and 50.
    for (int g = 0; g * perGroup < objects; ++g) {
        y += "  - name: Group" + std::to_string(g) + "\n    children:\n";
        for (int i = 0; i < perGroup && g * perGroup + i < objects; ++i) {
            // Each piece names the next and piece 99 wraps round to Piece0. The ring closes only
            // in a full group, so keep the object count a multiple of 100.
            std::string next = "Piece" + std::to_string((i + 1) % perGroup);
            y += "      - name: Piece" + std::to_string(i) + "\n";
            y += "        position: [" + std::to_string(i) + ", 0, " + std::to_string(g) + "]\n";
            y += "        rotation: [0, " + std::to_string(i * 3) + ", 0]\n";
            y += "        components:\n          - type: BenchPiece\n";
            y += "            _speed: 1.5\n            _offset: [0, 1, 0]\n            _tint: "
                 "\"#FF8800\"\n";
            y += "            _next: ../" + next + "\n";
            y += "            _onHit: [{target: ../" + next +
                 ", component: BenchPiece, call: Hit, args: [2]}]\n";
        }
    }
    return y;
}

void BM_LoadScene(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    const std::string yaml = SceneOf(static_cast<int>(state.range(0)));
    Engine engine;
    for (auto _ : state) {
        auto result = data::LoadSceneFromString(engine, yaml);
        if (!result.ok()) {
            state.SkipWithError(result.ErrorText().c_str());
            break;  // a skipped run may not pause its timing
        }
        state.PauseTiming();
        engine.scene().DestroyAllExceptPersistent();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(state.range(0) + state.range(0) / 100);
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ValidateScene(benchmark::State& state) {
    // The big scene is the one the game starts with, beside the project settings it needs.
    data::MemoryContent content;
    content.Add("project.yaml", "layers:\n  0: Default\ntags: [Untagged]\n");
    content.Add("scenes/big.yaml", SceneOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto errors = data::ValidateContent(content, "big");
        if (!errors.empty()) {
            state.SkipWithError(errors.front().ToString().c_str());
            break;
        }
        benchmark::DoNotOptimize(errors);
    }
}
BENCHMARK(BM_ValidateScene)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tether::bench

BENCHMARK_MAIN();
