// The cost of the physics step with a settled pile of 1,000 dynamic boxes, and of 10,000 ray
// casts against a level of 500 static boxes.
#include "engine/physics/Physics.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace tether;

constexpr float kStep = 0.02f;

std::unique_ptr<Engine> MakeEngine() {
    auto engine = std::make_unique<Engine>(ProjectSettings{}, 3);
    PhysicsWorld::Install(*engine);
    return engine;
}

GameObject& Box(Engine& engine, const std::string& name, const Vec3& p, const Vec3& size) {
    GameObject& o = engine.scene().CreateObject(name);
    o.transform().SetPosition(p);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

// A pile of 1,000 boxes, five layers of 20 x 10 laid like bricks, dropped on a slab.
std::unique_ptr<Engine> BuildPile() {
    auto engine = MakeEngine();
    Box(*engine, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    for (int i = 0; i < 1000; ++i) {
        const int x = i % 20, z = (i / 20) % 10, y = i / 200;
        GameObject& o = Box(*engine, "Box" + std::to_string(i),
                            {x * 1.05f + (y % 2) * 0.5f, 0.5f + y * 1.02f, z * 1.05f}, {1, 1, 1});
        o.AddComponent<Rigidbody>();
    }
    for (int i = 0; i < 400; ++i) engine->Frame(kStep);  // settles and falls asleep
    return engine;
}

void BM_StepWithRestingPile(benchmark::State& state) {
    auto engine = BuildPile();
    for (auto _ : state) engine->Frame(kStep);
    int awake = 0;
    for (Rigidbody* rb : engine->scene().FindObjectsOfType<Rigidbody>()) awake += !rb->IsSleeping();
    state.counters["awake"] = awake;
}
BENCHMARK(BM_StepWithRestingPile)->Unit(benchmark::kMillisecond);

// The same pile with every box kept awake: the cost when nothing may sleep.
void BM_StepWithAwakePile(benchmark::State& state) {
    auto engine = BuildPile();
    auto bodies = engine->scene().FindObjectsOfType<Rigidbody>();
    for (auto _ : state) {
        for (Rigidbody* rb : bodies) rb->WakeUp();
        engine->Frame(kStep);
    }
}
BENCHMARK(BM_StepWithAwakePile)->Unit(benchmark::kMillisecond);

// A 60 x 60 m level of 500 walls and pillars; rays fan out from points across it.
void BM_TenThousandRaycasts(benchmark::State& state) {
    auto engine = MakeEngine();
    for (int i = 0; i < 500; ++i) {
        const float x = std::fmod(i * 7.31f, 60.0f) - 30.0f;
        const float z = std::fmod(i * 3.77f, 60.0f) - 30.0f;
        Box(*engine, "Wall" + std::to_string(i), {x, 1, z},
            {0.5f + (i % 4) * 0.5f, 2, 0.5f + (i % 3) * 0.7f});
    }
    engine->Frame(kStep);
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < 10000; ++i) {
            const float a = i * 0.618f;
            const Vec3 origin{std::fmod(i * 1.37f, 50.0f) - 25.0f, 1,
                              std::fmod(i * 2.11f, 50.0f) - 25.0f};
            RaycastHit hit;
            hits += Physics::Raycast(*engine, origin, {std::cos(a), 0, std::sin(a)}, hit, 20.0f);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_TenThousandRaycasts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
