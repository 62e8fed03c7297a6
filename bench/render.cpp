// Frame time of a 2,000-object level under the GL renderer (Mesa's software rasterizer here),
// with its draw calls. Needs a display: run under xvfb-run; skipped without one.
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace tether {
namespace {

void BuildLevel(Scene& scene, int objects, bool cubesOnly) {
    GameObject& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 13, -8});
    cam.transform().SetEulerAngles({58, 0, 0});
    cam.AddComponent<Camera>();
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({55, -35, 0});
    sun.AddComponent<Light>();
    GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetLocalScale({30, 1, 50});
    ground.AddComponent<MeshRenderer>().SetMesh(MeshKind::Plane);
    const MeshKind kinds[] = {MeshKind::Cube, MeshKind::Sphere, MeshKind::Cylinder,
                              MeshKind::Capsule};
    const char* colours[] = {"#7A8BA6", "#F25C54", "#FF8C42", "#F4A259", "#2EC4B6"};
    // A 24 x 40 m level packed with small pieces (debris fields, walls of bricks).
    for (int i = 0; i < objects; ++i) {
        GameObject& o = scene.CreateObject("Piece");
        o.transform().SetPosition({(i % 40) * 0.6f - 12.0f, 0.2f, (i / 40) * 0.8f - 8.0f});
        o.transform().SetLocalScale(Vec3(0.4f));
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(cubesOnly ? MeshKind::Cube : kinds[i % 4]);
        r.SetColor(Color::FromHex(colours[i % 5]).value());
    }
}

// range(0): objects; range(1): 1 for cubes only (debris), 0 for a mix of round shapes too.
void BM_Render2000Objects(benchmark::State& state) {
    WindowOptions wo;
    auto window = Window::Open(wo);
    if (!window) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Engine engine;
    Window* w = window.get();
    auto r = std::make_unique<GlRenderer>([w] { return w->DrawableSize(); }, w->gles());
    if (!r->Initialise()) {
        state.SkipWithError("renderer could not start");
        return;
    }
    GlRenderer& renderer = engine.AddSystem(std::move(r));
    BuildLevel(engine.scene(), static_cast<int>(state.range(0)), state.range(1) != 0);
    engine.Frame(1.0f / 60.0f);
    renderer.Finish();
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        renderer.Finish();
        window->Present();
    }
    state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
    state.counters["instances"] = renderer.lastFrameStats().meshInstances;
    state.counters["visible"] = renderer.lastFrameStats().visibleInstances;
}
BENCHMARK(BM_Render2000Objects)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tether

BENCHMARK_MAIN();
