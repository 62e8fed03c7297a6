// Renders small scenes through the real window and GL renderer and reads pixels back, so a
// broken shader, camera, shadow or overlay fails here. Needs a display (xvfb-run in CI).
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIOverlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace tether {
namespace {

struct Rgb {
    int r, g, b;
};

class GlPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions wo;
        wo.width = 256;
        wo.height = 256;
        _window = Window::Open(wo);
        if (!_window) GTEST_SKIP() << "no display to open a GL window on";
        NewEngine();
    }
    // A new engine and renderer on the same window.
    void NewEngine() {
        _overlay.reset();
        _engine = std::make_unique<Engine>();
        Window* w = _window.get();
        auto r = std::make_unique<GlRenderer>([w] { return w->DrawableSize(); }, w->gles());
        ASSERT_TRUE(r->Initialise());
        _renderer = &_engine->AddSystem(std::move(r));
        _overlay = std::make_unique<UIOverlay>(*_engine);
        _renderer->AddOverlaySource(_overlay.get());
    }
    void TearDown() override {
        _engine.reset();
        _window.reset();
    }

    Scene& scene() { return _engine->scene(); }

    // Straight down from 10 m over a green square on a blue background, sun slanting to +z.
    void BuildScene() {
        GameObject& cam = scene().CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 10, 0});
        cam.transform().SetEulerAngles({90, 0, 0});
        auto& c = cam.AddComponent<Camera>();
        c.SetFieldOfView(60);
        c.SetBackgroundColor({0, 0, 1, 1});
        GameObject& sun = scene().CreateObject("Sun");
        sun.transform().SetEulerAngles({60, 0, 0});
        sun.AddComponent<Light>();
        Mesh("Ground", MeshKind::Plane, {0, 0, 0}, {5, 1, 5}, {0, 0.8f, 0, 1});
        Mesh("Box", MeshKind::Cube, {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
    }
    MeshRenderer& Mesh(const char* name, MeshKind kind, Vec3 pos, Vec3 scale, Color color) {
        GameObject& o = scene().CreateObject(name);
        o.transform().SetPosition(pos);
        o.transform().SetLocalScale(scale);
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(kind);
        r.SetColor(color);
        return r;
    }

    void Draw() {
        _engine->Frame(1.0f / 60.0f);
        _pixels = _renderer->ReadPixels(_w, _h);
    }
    // x, y in pixels from the bottom-left.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(_h - 1 - y) * _w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(const Vec3& world) const {
        Vec3 s = Camera::Main(_engine->scene())->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    std::unique_ptr<Window> _window;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<UIOverlay> _overlay;
    GlRenderer* _renderer = nullptr;
    std::vector<std::uint8_t> _pixels;
    int _w = 0, _h = 0;
};

TEST_F(GlPixelTest, SceneColoursLandWhereTheCameraProjectsThem) {
    BuildScene();
    Draw();
    ASSERT_EQ(_w, 256);
    // Background in the corners, exactly the clear colour.
    Rgb corner = At(2, 2);
    EXPECT_LE(corner.r, 2);
    EXPECT_LE(corner.g, 2);
    EXPECT_GE(corner.b, 253);
    // The red box's top in the middle: lit, red dominant.
    Rgb box = At(128, 128);
    EXPECT_GT(box.r, 150);
    EXPECT_LT(box.g, 40);
    EXPECT_LT(box.b, 40);
    // The green ground beside the box, on the lit side.
    Rgb ground = AtWorld({0, 0, -1.8f});
    EXPECT_GT(ground.g, 120);
    EXPECT_LT(ground.r, 40);
    EXPECT_LT(ground.b, 40);
}

TEST_F(GlPixelTest, TheBoxCastsAShadowAwayFromTheSun) {
    BuildScene();
    Draw();
    // Light travels toward +z and down, so the ground just past the box's +z side is shaded.
    Rgb lit = AtWorld({0, 0, -1.8f});
    Rgb shaded = AtWorld({0, 0, 1.5f});
    EXPECT_LT(shaded.g, lit.g * 0.85f) << "lit " << lit.g << " shaded " << shaded.g;
    // Turning shadows off removes it.
    Light::Main(scene())->SetShadows(false);
    Draw();
    Rgb unshaded = AtWorld({0, 0, 1.5f});
    EXPECT_NEAR(unshaded.g, AtWorld({0, 0, -1.8f}).g, 6);
}

// The shadow map is made with the first frame that draws meshes: frames before it (a screen
// of the overlay alone, a scene drawn unshaded) leave the shadow to come as on a first frame.
TEST_F(GlPixelTest, TheShadowComesWhateverFramesCameBeforeTheMeshes) {
    struct Case {
        const char* name;
        bool cameraOnlyFirst;  // frames with a camera and a sun but nothing to draw
        bool unshadedFirst;    // frames of the scene with the sun's shadows off
    };
    for (const Case& c : {Case{"camera only", true, false}, Case{"unshaded", false, true},
                          Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        NewEngine();
        GameObject& cam = scene().CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 10, 0});
        cam.transform().SetEulerAngles({90, 0, 0});
        cam.AddComponent<Camera>().SetFieldOfView(60);
        GameObject& sunObj = scene().CreateObject("Sun");
        sunObj.transform().SetEulerAngles({60, 0, 0});
        Light& sun = sunObj.AddComponent<Light>();
        if (c.cameraOnlyFirst) Draw(), Draw();
        Mesh("Ground", MeshKind::Plane, {0, 0, 0}, {5, 1, 5}, {0, 0.8f, 0, 1});
        Mesh("Box", MeshKind::Cube, {0, 1, 0}, {2, 2, 2}, {1, 0, 0, 1});
        if (c.unshadedFirst) {
            sun.SetShadows(false);
            Draw();
            sun.SetShadows(true);
        }
        Draw();
        Rgb lit = AtWorld({0, 0, -1.8f});
        Rgb shaded = AtWorld({0, 0, 1.5f});
        EXPECT_LT(shaded.g, lit.g * 0.85f) << "lit " << lit.g << " shaded " << shaded.g;
    }
}

TEST_F(GlPixelTest, SwappedMaterialIsDrawnNextFrame) {
    BuildScene();
    Draw();
    auto* box = scene().FindByName("Box")->GetComponent<MeshRenderer>();
    box->SetMaterial({{1, 1, 1, 1}, 1.0f});  // white, unlit
    Draw();
    Rgb c = At(128, 128);
    EXPECT_GE(c.r, 250);
    EXPECT_GE(c.g, 250);
    EXPECT_GE(c.b, 250);
}

TEST_F(GlPixelTest, ManyObjectsShareOneDrawPerMeshKind) {
    BuildScene();
    Draw();
    int base = _renderer->lastFrameStats().drawCalls;
    for (int i = 0; i < 500; ++i)
        Mesh("Crate", i % 2 ? MeshKind::Cube : MeshKind::Plane,
             {i % 20 - 10.0f, 0.1f, i / 20 - 10.0f}, {0.05f, 0.05f, 0.05f}, {0.9f, 0.5f, 0.2f, 1});
    Draw();
    EXPECT_EQ(_renderer->lastFrameStats().meshInstances, 502);
    EXPECT_EQ(_renderer->lastFrameStats().drawCalls, base);
    // Pieces outside the view are culled, those inside are drawn.
    int visible = _renderer->lastFrameStats().visibleInstances;
    EXPECT_GT(visible, 2);
    EXPECT_LT(visible, 502);
}

TEST_F(GlPixelTest, ScreenLayerDrawsOverTheScene) {
    BuildScene();
    GameObject& ui = scene().CreateObject("UI");
    ui.AddComponent<RectTransform>();
    ui.AddComponent<Canvas>();
    GameObject& strip = scene().CreateObject("Strip", &ui.transform());
    auto& rt = strip.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 0.25f});
    rt.SetSizeDelta({0, 0});
    strip.AddComponent<Image>().SetColor({1, 1, 1, 1});
    Draw();
    Rgb inStrip = At(128, 20), above = At(128, 128);
    EXPECT_GE(inStrip.r, 250);
    EXPECT_GE(inStrip.g, 250);
    EXPECT_GE(inStrip.b, 250);
    EXPECT_GT(above.r, 150);  // the box, untouched
    EXPECT_LT(above.g, 40);
}

TEST_F(GlPixelTest, DebugLinesShowOnlyWhileTheLayerIsOn) {
    BuildScene();
    // Lines are gathered during the frame, as components draw them from Update.
    struct Drawer : Component {
        void Update() override {
            engine().debugDraw().DrawLine({-3, 2.5f, -1.5f}, {3, 2.5f, -1.5f}, {1, 1, 0, 1});
        }
    };
    scene().CreateObject("Drawer").AddComponent<Drawer>();
    Draw();
    Rgb off = AtWorld({0, 2.5f, -1.5f});
    EXPECT_LT(off.r, 40);  // the green ground, no line
    _renderer->SetDebugLayerShown(*_engine, true);
    Draw();
    Rgb on = AtWorld({0, 2.5f, -1.5f});
    EXPECT_GT(on.r, 200);
    EXPECT_GT(on.g, 200);
    EXPECT_LT(on.b, 60);
}

TEST_F(GlPixelTest, ScreenshotIsWrittenAsPng) {
    BuildScene();
    Draw();
    auto path = std::filesystem::temp_directory_path() /
                ("tether_render_test_" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    ASSERT_TRUE(_renderer->WriteScreenshot(path.string()));
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    EXPECT_FALSE(_renderer->WriteScreenshot("/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace tether
