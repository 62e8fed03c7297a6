// The cost of a strike on a debris field: the frame in which a blast finds and throws 500
// pieces, and the frames of those 500 pieces flying and landing afterwards.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/mechanisms/ApplyExplosionComponent.h"
#include "game/gameplay/mechanisms/CheckSphereOverlapComponent.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tether;
using namespace tether::game;

constexpr int kDebrisLayer = 8;
constexpr int kTrashLayer = 9;
constexpr float kStep = 0.02f;

struct DebrisField {
    std::unique_ptr<Engine> engine;
    CheckSphereOverlapComponent* blast = nullptr;
    std::vector<Rigidbody*> pieces;
};

// 10 x 5 x 10 resting pieces on a ground slab, a blast at the field's centre reaching all of
// them, and a custom explosion wired to it as a level would wire it.
DebrisField BuildField(ExplosionTypes type) {
    ProjectSettings settings;
    settings.layerNames[kDebrisLayer] = "Debris";
    settings.layerNames[kTrashLayer] = "Trash";
    DebrisField field;
    field.engine = std::make_unique<Engine>(settings, 7);
    Engine& engine = *field.engine;
    PhysicsWorld::Install(engine);
    Scene& scene = engine.scene();

    GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({60, 1, 60});

    for (int i = 0; i < 500; ++i) {
        GameObject& go = scene.CreateObject("Debris" + std::to_string(i));
        go.SetLayer(kDebrisLayer);
        go.SetTag("Debris");
        go.transform().SetPosition(
            {-2.5f + 0.55f * (i % 10), 0.25f + 0.55f * ((i / 10) % 5), -2.5f + 0.55f * (i / 50)});
        go.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetIsKinematic(true);
        rb.SetCollisionDetectionMode(CollisionDetectionMode::Discrete);  // as the debris template
        field.pieces.push_back(&rb);
    }

    GameObject& ball = scene.CreateObject("Ball");
    field.blast = &ball.AddComponent<CheckSphereOverlapComponent>();
    test::FieldOf<LayerMask>(*field.blast, "_layerMask") = LayerMask::Of(kDebrisLayer);
    test::FieldOf<float>(*field.blast, "_delayBetweenSteps") = 0.12f;
    field.blast->SetRadius(6.0f);

    auto& explosion = scene.CreateObject("Explosion").AddComponent<ApplyExplosionComponent>();
    test::FieldOf<std::string>(explosion, "_applyToTag") = "Debris";
    test::FieldOf<ExplosionTypes>(explosion, "_explosionType") = type;
    test::FieldOf<float>(explosion, "_power") = 350.0f;
    test::FieldOf<float>(explosion, "_torque") = 40.0f;
    test::FieldOf<float>(explosion, "_horizontalImpact") = 1.0f;
    test::FieldOf<Vec3>(explosion, "_directionMultiplier") = Vec3(1, 0.6f, 1);
    test::Wire(test::FieldOf<Vector3Event>(*field.blast, "_epicenterEvent"), explosion,
               "SetEpicenter");
    test::Wire(test::FieldOf<ExplosionEvent>(*field.blast, "_explosionEvent"), explosion,
               "ApplyExplosion");

    for (int i = 0; i < 3; ++i) engine.Frame(kStep);
    return field;
}

void Strike(DebrisField& field) {
    RaycastHit hit;
    hit.point = {0, 0.5f, 0};
    field.blast->CastSphere(hit);
}

// The frame of the strike: the overlap query, 500 hit events, the explosion over the list,
// and the physics step that turns 500 kinematic pieces into flying bodies.
void BM_BlastFrame(benchmark::State& state) {
    const auto type = static_cast<ExplosionTypes>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DebrisField field = BuildField(type);
        state.ResumeTiming();
        Strike(field);
        field.engine->Frame(kStep);
        state.PauseTiming();
        field.engine.reset();
        state.ResumeTiming();
    }
    state.SetLabel(type == ExplosionTypes::Custom ? "Custom" : "Default");
}
BENCHMARK(BM_BlastFrame)
    ->Arg(static_cast<int>(ExplosionTypes::Custom))
    ->Arg(static_cast<int>(ExplosionTypes::Default))
    ->Unit(benchmark::kMillisecond);

// The game-side share of the strike frame: the query, the events and the explosion's calls,
// without the physics step that follows.
void BM_BlastCastOnly(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        DebrisField field = BuildField(ExplosionTypes::Custom);
        state.ResumeTiming();
        Strike(field);
        state.PauseTiming();
        field.engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BlastCastOnly)->Unit(benchmark::kMillisecond);

// The second after the strike: 50 frames of 500 pieces in flight, tumbling and landing.
void BM_DebrisInFlight(benchmark::State& state) {
    constexpr int kFrames = 50;
    for (auto _ : state) {
        state.PauseTiming();
        DebrisField field = BuildField(ExplosionTypes::Custom);
        Strike(field);
        field.engine->Frame(kStep);
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) field.engine->Frame(kStep);
        state.PauseTiming();
        field.engine.reset();
        state.ResumeTiming();
    }
    // Seconds per frame, printed with its SI prefix (1.6ms).
    state.counters["per_frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DebrisInFlight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
