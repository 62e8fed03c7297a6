// Navigation costs on a main-level-sized field (24 x 40 m): building the mesh with 60
// obstacles, fifty agents re-planning every 30 frames and moving every step, and carving or
// uncarving one obstacle.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tether;

constexpr int kObstacle = 11, kGround = 12, kEnemy = 10;

std::unique_ptr<Engine> MakeEngine() {
    ProjectSettings p;
    p.layerNames[kEnemy] = "Enemy";
    p.layerNames[kObstacle] = "Obstacle";
    p.layerNames[kGround] = "Ground";
    p.navigation.walkableLayers = LayerMask::Of(kGround);
    p.navigation.obstacleLayers = LayerMask::Of(kObstacle);
    auto e = std::make_unique<Engine>(p, 3);
    NavMesh::Install(*e);
    return e;
}

GameObject& Box(Engine& e, const std::string& name, int layer, const Vec3& centre,
                const Vec3& size) {
    GameObject& o = e.scene().CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(centre);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

/// Ground 24 x 40 m with a border, and 60 obstacles in a staggered grid: walls and blocks
/// baked into the mesh, or (carving) obstacles that carve it.
void BuildField(Engine& e, bool carving) {
    Box(e, "Ground", kGround, {0, -0.5f, 0}, {24, 1, 40});
    Box(e, "North", kObstacle, {0, 0.75f, 20}, {24, 1.5f, 0.5f});
    Box(e, "South", kObstacle, {0, 0.75f, -20}, {24, 1.5f, 0.5f});
    Box(e, "West", kObstacle, {-12, 0.75f, 0}, {0.5f, 1.5f, 40});
    Box(e, "East", kObstacle, {12, 0.75f, 0}, {0.5f, 1.5f, 40});
    for (int i = 0; i < 60; ++i) {
        const int col = i % 6, row = i / 6;
        const Vec3 at{-8.75f + col * 3.5f + (row % 2) * 1.2f, 0.75f, -16.5f + row * 3.6f};
        const Vec3 size = i % 3 == 0 ? Vec3(2.0f, 1.5f, 0.5f) : Vec3(0.8f, 1.5f, 0.8f);
        if (carving) {
            GameObject& o = e.scene().CreateObject("Obstacle" + std::to_string(i));
            o.transform().SetPosition(at);
            o.AddComponent<NavMeshObstacle>().SetSize(size);
        } else {
            Box(e, "Obstacle" + std::to_string(i), kObstacle, at, size);
        }
    }
}

void BuildMesh(benchmark::State& state, bool carving) {
    int tiles = 0, polys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = MakeEngine();
        BuildField(*e, carving);
        NavMesh& nav = *NavMesh::Of(*e);
        state.ResumeTiming();
        nav.Update();
        state.PauseTiming();
        tiles = nav.TileCount();
        polys = nav.PolygonCount();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
    state.counters["polygons"] = polys;
}

// 60 walls and blocks baked into the mesh.
void BM_BuildMeshWith60StaticObstacles(benchmark::State& state) {
    BuildMesh(state, false);
}
BENCHMARK(BM_BuildMeshWith60StaticObstacles)->Unit(benchmark::kMillisecond);

// 60 obstacles that carve the mesh (gates, breakable walls).
void BM_BuildMeshWith60CarvingObstacles(benchmark::State& state) {
    BuildMesh(state, true);
}
BENCHMARK(BM_BuildMeshWith60CarvingObstacles)->Unit(benchmark::kMillisecond);

// Fifty agents chase a point that circles the field, re-planning every 30 frames; one fixed
// step per frame, so every frame moves every agent. With `bodies` each agent has a kinematic
// capsule that the physics step sweeps (that cost is the physics world's, counted here too).
void FiftyAgents(benchmark::State& state, bool bodies) {
    auto e = MakeEngine();
    BuildField(*e, false);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        GameObject& o = e->scene().CreateObject("Agent" + std::to_string(i));
        o.SetLayer(kEnemy);
        o.transform().SetPosition({-10.0f + (i % 10) * 2.2f, 0, -18.5f + (i / 10) * 1.0f});
        if (bodies) {
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(0.35f);
            c.SetHeight(1.1f);
            c.SetCenter({0, 0.55f, 0});
            o.AddComponent<Rigidbody>().SetIsKinematic(true);
        }
        auto& a = o.AddComponent<NavMeshAgent>();
        a.SetSpeed(3.2f);
        agents.push_back(&a);
    }
    const float dt = e->time().fixedDeltaTime;
    e->Frame(dt);
    NavMeshPath path;
    int frame = 0;
    for (auto _ : state) {
        if (frame % 30 == 0) {
            const float t = frame * dt * 0.3f;
            const Vec3 target{8.0f * std::cos(t), 0, 14.0f * std::sin(t)};
            for (NavMeshAgent* a : agents)
                if (a->CalculatePath(target, path)) a->SetPath(path);
        }
        e->Frame(dt);
        ++frame;
    }
    int moving = 0;
    for (NavMeshAgent* a : agents) moving += a->hasPath();
    state.counters["following"] = moving;
}

void BM_FiftyAgentsPerFrame(benchmark::State& state) {
    FiftyAgents(state, false);
}
BENCHMARK(BM_FiftyAgentsPerFrame)->Unit(benchmark::kMicrosecond);

void BM_FiftyAgentsWithKinematicBodiesPerFrame(benchmark::State& state) {
    FiftyAgents(state, true);
}
BENCHMARK(BM_FiftyAgentsWithKinematicBodiesPerFrame)->Unit(benchmark::kMicrosecond);

// One gate-sized obstacle switched on or off, and the mesh brought up to date.
void BM_CarveOrUncarveOneObstacle(benchmark::State& state) {
    auto e = MakeEngine();
    BuildField(*e, false);
    GameObject& gate = e->scene().CreateObject("Gate");
    gate.transform().SetPosition({0, 1, 0});
    auto& obstacle = gate.AddComponent<NavMeshObstacle>();
    obstacle.SetSize({4, 2, 0.4f});
    NavMesh& nav = *NavMesh::Of(*e);
    nav.Update();
    bool on = true;
    for (auto _ : state) {
        on = !on;
        obstacle.SetEnabled(on);
        nav.Update();
    }
}
BENCHMARK(BM_CarveOrUncarveOneObstacle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
