// The cost of the physics step with a settled pile of 1,000 dynamic boxes, and of 10,000 ray
// casts against a level of 500 static boxes, each scene built once through the engine's
// physics world and once straight in Bullet, so the two figures and their ratio come from the
// same run.
#include "engine/physics/Physics.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "bench/Smoke.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
using tether::bench::CountFor;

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

constexpr int kPileBoxes = 1000;
const int kSettleSteps = CountFor(400, 5);
constexpr int kWalls = 500;
constexpr int kRays = 10000;

// A pile of 1,000 boxes, five layers of 20 x 10 laid like bricks, dropped on a slab.
Vec3 PileBox(int i) {
    const int x = i % 20, z = (i / 20) % 10, y = i / 200;
    return {x * 1.05f + (y % 2) * 0.5f, 0.5f + y * 1.02f, z * 1.05f};
}

// A 60 x 60 m level of 500 walls and pillars.
void Wall(int i, Vec3& centre, Vec3& size) {
    const float x = std::fmod(i * 7.31f, 60.0f) - 30.0f;
    const float z = std::fmod(i * 3.77f, 60.0f) - 30.0f;
    centre = {x, 1, z};
    size = {0.5f + (i % 4) * 0.5f, 2, 0.5f + (i % 3) * 0.7f};
}

// Rays fan out from points across the level.
void RayOf(int i, Vec3& origin, Vec3& direction) {
    const float a = i * 0.618f;
    origin = {std::fmod(i * 1.37f, 50.0f) - 25.0f, 1, std::fmod(i * 2.11f, 50.0f) - 25.0f};
    direction = {std::cos(a), 0, std::sin(a)};
}

// How a pile's boxes are made: the collider on the body's own object, or on a child object
// held off the body's origin, which makes each body a compound of one offset part.
enum class PileKind { Boxes, OffsetParts };
const Vec3 kPartOffset{0.0f, 0.25f, 0.0f};

std::unique_ptr<Engine> BuildPile(PileKind kind = PileKind::Boxes, int settleSteps = kSettleSteps) {
    auto engine = MakeEngine();
    Box(*engine, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    for (int i = 0; i < kPileBoxes; ++i) {
        const std::string name = "Box" + std::to_string(i);
        if (kind == PileKind::Boxes) {
            Box(*engine, name, PileBox(i), {1, 1, 1}).AddComponent<Rigidbody>();
            continue;
        }
        GameObject& body = engine->scene().CreateObject(name);
        body.transform().SetPosition(PileBox(i) - kPartOffset);
        GameObject& part = engine->scene().CreateObject("Part", &body.transform());
        part.transform().SetLocalPosition(kPartOffset);
        part.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        body.AddComponent<Rigidbody>();
    }
    for (int i = 0; i < settleSteps; ++i) engine->Frame(kStep);  // settles and falls asleep
    return engine;
}

int AwakeBodies(Engine& engine) {
    int awake = 0;
    for (Rigidbody* rb : engine.scene().FindObjectsOfType<Rigidbody>()) awake += !rb->IsSleeping();
    return awake;
}

// The same scenes straight in Bullet, with Bullet's own defaults: what the wrapper costs is
// the difference between the two.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    btRigidBody& Add(const Vec3& p, const Vec3& size, float mass) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }
};

std::unique_ptr<RawWorld> BuildRawPile() {
    auto raw = std::make_unique<RawWorld>();
    raw->Add({0, -0.5f, 0}, {60, 1, 60}, 0);
    for (int i = 0; i < kPileBoxes; ++i) raw->Add(PileBox(i), {1, 1, 1}, 1);
    for (int i = 0; i < kSettleSteps; ++i) raw->world.stepSimulation(kStep, 0, kStep);
    return raw;
}

std::unique_ptr<RawWorld> BuildRawWalls() {
    auto raw = std::make_unique<RawWorld>();
    for (int i = 0; i < kWalls; ++i) {
        Vec3 c, size;
        Wall(i, c, size);
        raw->Add(c, size, 0);
    }
    raw->world.stepSimulation(kStep, 0, kStep);  // as the wrapper's scene has had one frame
    return raw;
}

int RawRaycasts(RawWorld& raw, float maxDistance) {
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
        Vec3 o, d;
        RayOf(i, o, d);
        const btVector3 from(o.x, o.y, o.z);
        const btVector3 to = from + btVector3(d.x, d.y, d.z) * maxDistance;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        raw.world.rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    return hits;
}

int AwakeBodies(const RawWorld& raw) {
    int awake = 0;
    for (auto& b : raw.bodies) awake += b->getInvMass() > 0 && b->isActive();
    return awake;
}

void BM_StepWithRestingPile(benchmark::State& state) {
    auto engine = BuildPile();
    for (auto _ : state) engine->Frame(kStep);
    state.counters["awake"] = AwakeBodies(*engine);
}
BENCHMARK(BM_StepWithRestingPile)->Unit(benchmark::kMillisecond);

void BM_RawBulletRestingPile(benchmark::State& state) {
    auto raw = BuildRawPile();
    for (auto _ : state) raw->world.stepSimulation(kStep, 0, kStep);
    state.counters["awake"] = AwakeBodies(*raw);
}
BENCHMARK(BM_RawBulletRestingPile)->Unit(benchmark::kMillisecond);

// A pile left for a minute of game time: how many of its bodies are still awake after 10 s
// and after 60 s, then the cost of a frame of what is left (a pile that has gone to sleep
// costs next to nothing; one that never does costs a full simulation every frame).
void BM_PileAfterAMinute(benchmark::State& state) {
    const auto kind = static_cast<PileKind>(state.range(0));
    state.SetLabel(kind == PileKind::Boxes ? "boxes" : "boxes on offset parts");
    const int k10s = CountFor(500, 5), k60s = CountFor(3000, 10);
    auto engine = BuildPile(kind, k10s);
    state.counters["awake_10s"] = AwakeBodies(*engine);
    for (int i = k10s; i < k60s; ++i) engine->Frame(kStep);
    state.counters["awake_60s"] = AwakeBodies(*engine);
    for (auto _ : state) engine->Frame(kStep);
}
BENCHMARK(BM_PileAfterAMinute)
    ->Arg(static_cast<int>(PileKind::Boxes))
    ->Arg(static_cast<int>(PileKind::OffsetParts))
    ->Unit(benchmark::kMillisecond);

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

std::unique_ptr<Engine> BuildWalls() {
    auto engine = MakeEngine();
    for (int i = 0; i < kWalls; ++i) {
        Vec3 c, size;
        Wall(i, c, size);
        Box(*engine, "Wall" + std::to_string(i), c, size);
    }
    engine->Frame(kStep);
    return engine;
}

int WrapperRaycasts(Engine& engine, float maxDistance) {
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
        Vec3 o, d;
        RayOf(i, o, d);
        RaycastHit hit;
        hits += Physics::Raycast(engine, o, d, hit, maxDistance);
    }
    return hits;
}

void BM_TenThousandRaycasts(benchmark::State& state) {
    auto engine = BuildWalls();
    int hits = 0;
    for (auto _ : state) {
        hits = WrapperRaycasts(*engine, 20.0f);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_TenThousandRaycasts)->Unit(benchmark::kMillisecond);

void BM_RawBulletTenThousandRaycasts(benchmark::State& state) {
    auto raw = BuildRawWalls();
    int hits = 0;
    for (auto _ : state) {
        hits = RawRaycasts(*raw, 20.0f);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_RawBulletTenThousandRaycasts)->Unit(benchmark::kMillisecond);

// Median of several timed rounds of `work`, in milliseconds.
template <class F>
double MedianMs(int rounds, int repeats, F&& work) {
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i) work();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() / repeats);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The wrapper against raw Bullet on each baseline scene, rounds of the two interleaved so a
// busy machine slows both alike.
void PrintRatios() {
    auto engine = BuildPile();
    auto raw = BuildRawPile();
    std::vector<double> wrapped, bare;
    const int rounds = CountFor(7);
    for (int r = 0; r < rounds; ++r) {
        wrapped.push_back(MedianMs(1, 50, [&] { engine->Frame(kStep); }));
        bare.push_back(MedianMs(1, 50, [&] { raw->world.stepSimulation(kStep, 0, kStep); }));
    }
    std::sort(wrapped.begin(), wrapped.end());
    std::sort(bare.begin(), bare.end());
    const double pw = wrapped[wrapped.size() / 2], pb = bare[bare.size() / 2];

    auto walls = BuildWalls();
    auto rawWalls = BuildRawWalls();
    wrapped.clear();
    bare.clear();
    int sink = 0;
    for (int r = 0; r < rounds; ++r) {
        wrapped.push_back(MedianMs(1, 3, [&] { sink += WrapperRaycasts(*walls, 20.0f); }));
        bare.push_back(MedianMs(1, 3, [&] { sink += RawRaycasts(*rawWalls, 20.0f); }));
    }
    benchmark::DoNotOptimize(sink);
    std::sort(wrapped.begin(), wrapped.end());
    std::sort(bare.begin(), bare.end());
    const double rw = wrapped[wrapped.size() / 2], rb = bare[bare.size() / 2];
    std::printf(
        "\nWrapper against raw Bullet (median of 7 interleaved rounds; goal at most 1.2x)\n");
    std::printf("  resting pile of %d boxes, one step: wrapper %.3f ms, raw %.3f ms, ratio %.2fx\n",
                kPileBoxes, pw, pb, pw / pb);
    std::printf("  %d rays against %d static boxes:    wrapper %.3f ms, raw %.3f ms, ratio %.2fx\n",
                kRays, kWalls, rw, rb, rw / rb);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
