// World-to-screen projection of the camera, its inverse, and finding the main camera.
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tether {
namespace {

// Each test builds a camera with MakeCamera on a renderer that only supplies a screen size, then
// compares pixel positions with values worked out by hand. Screen points carry x and y in pixels
// from the bottom-left and depth along the camera's forward axis in z. The renderer is registered
// before any camera is made, and a later size change through _screen must reach cameras that
// already exist. The final test leaves the renderer out, so it builds its own engine instead of
// using the fixture.
class CameraTest : public test::EngineFixture {
protected:
    CameraTest() {
        _screen = &engine().AddSystem(std::make_unique<NullRenderer>(Vec2(1080, 1920)));
    }

    // The default tag makes the camera a candidate for Camera::Main; pass another tag to keep it
    // out of that lookup.
    Camera& MakeCamera(Vec3 pos, Vec3 euler, float fov, const char* tag = "MainCamera") {
        GameObject& o = Create("Camera");
        o.SetTag(tag);
        o.transform().SetPosition(pos);
        o.transform().SetEulerAngles(euler);
        auto& cam = o.AddComponent<Camera>();
        cam.SetFieldOfView(fov);
        return cam;
    }

    // Not owned: the engine holds the renderer, and this pointer only lets tests resize the
    // screen.
    NullRenderer* _screen;
};

// The tolerance is absolute, so it means pixels for the x and y of a screen point but world units
// for a world point or a depth.
void ExpectNear(const Vec3& got, const Vec3& want, float tol = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(CameraTest, KnownPointsLandOnTheCentreEdgesAndCorners) {
    // 90 degrees vertically: at depth 10 the screen spans y in [-10, 10], x in [-5.625, 5.625].
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.0f);
    // Position depends on offset divided by depth. {2.8125, 5, 10} is halfway to the right and top
    // edges: 540 + 270 = 810 and 960 + 480 = 1440. {0, 20, 20} is twice as high and twice as far
    // as {0, 10, 10}, so it hits the same pixel with depth 20.
    struct Case {
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {{0, 0, 10}, {540, 960, 10}},       {{0, 10, 10}, {540, 1920, 10}},
        {{5.625f, 0, 10}, {1080, 960, 10}}, {{-5.625f, -10, 10}, {0, 0, 10}},
        {{0, 20, 20}, {540, 1920, 20}},     {{2.8125f, 5, 10}, {810, 1440, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "world " << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
    }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepthAndMirror) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.0f);
    // Ahead lands at (732, 1248). Dividing by a negative depth flips both offsets from the centre,
    // which puts behind at (348, 672).
    Vec3 ahead = cam.WorldToScreenPoint({2, 3, 10});
    Vec3 behind = cam.WorldToScreenPoint({2, 3, -10});
    EXPECT_NEAR(behind.z, -10.0f, 1e-4f);
    EXPECT_GT(ahead.z, 0.0f);
    // Mirrored through the centre of the screen.
    EXPECT_NEAR(behind.x, 1080 - ahead.x, 1e-2f);
    EXPECT_NEAR(behind.y, 1920 - ahead.y, 1e-2f);
    // A point on the camera's own plane stays finite.
    Vec3 side = cam.WorldToScreenPoint({1, 0, 0});
    // Depth is 0 here, so an unguarded divide would give an infinite x.
    EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));
    EXPECT_NEAR(side.z, 0.0f, 1e-5f);
}

TEST_F(CameraTest, TiltedCameraDepthIsDistanceAlongItsForward) {
    // The action view: high and behind, looking down 58 degrees.
    Camera& cam = MakeCamera({0, 13, -8}, {58, 0, 0}, 50.0f);
    // The forward y is -sin 58, about -0.85; a positive pitch tilts the view down.
    Vec3 fwd = cam.transform().forward();
    EXPECT_LT(fwd.y, -0.8f);
    ExpectNear(cam.WorldToScreenPoint(Vec3(0, 13, -8) + fwd * 15.0f), {540, 960, 15});
    // Something farther up the ground appears higher on the screen, nearer things lower.
    EXPECT_GT(cam.WorldToScreenPoint({0, 0, 6}).y, cam.WorldToScreenPoint({0, 0, 0}).y);
    // World +x is screen right.
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 0}).x, 540.0f);
}

TEST_F(CameraTest, ScreenToWorldInvertsTheProjection) {
    Camera& cam = MakeCamera({3, 7, -4}, {40, 25, 0}, 60.0f);
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(1, 2, 3), Vec3(-4, 0.5f, 6)}) {
        // The z of s keeps the depth, which ScreenToWorldPoint needs to pick one point along the
        // pixel's ray.
        Vec3 s = cam.WorldToScreenPoint(p);
        ExpectNear(cam.ScreenToWorldPoint(s), p, 1e-3f);
        // The ray gets only the pixel, so the distance to p is supplied separately. GetPoint
        // reaches p only if the ray's direction has unit length.
        Ray ray = cam.ScreenPointToRay({s.x, s.y});
        Vec3 along = ray.GetPoint(glm::length(p - ray.origin));
        ExpectNear(along, p, 1e-3f);
    }
}

TEST_F(CameraTest, ProjectionFollowsTheScreenSize) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.0f);
    _screen->SetScreenSize({540, 960});
    EXPECT_EQ(cam.screenSize(), Vec2(540, 960));
    // The aspect ratio is unchanged, so the world point that marked the corner at 1080 x 1920
    // still marks it.
    ExpectNear(cam.WorldToScreenPoint({5.625f, 10, 10}), {540, 960, 10});
    // A wider screen shows more of the world sideways at the same vertical field of view.
    _screen->SetScreenSize({1920, 1080});
    // Half the height at depth 10 is still 10, and 10 * 1920 / 1080 = 17.7778 is half the width.
    ExpectNear(cam.WorldToScreenPoint({17.7778f, 10, 10}), {1920, 1080, 10}, 0.1f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(scene()), nullptr);
    MakeCamera({0, 0, 0}, {0, 0, 0}, 60, "Untagged");
    EXPECT_EQ(Camera::Main(scene()), nullptr);
    GameObject& tagOnly = Create("NoCamera");
    tagOnly.SetTag("MainCamera");
    // Made before the enabled camera, so a lookup that stopped at the first tagged object or first
    // tagged camera would not return main.
    Camera& disabled = MakeCamera({0, 0, 0}, {0, 0, 0}, 60);
    disabled.SetEnabled(false);
    Camera& main = MakeCamera({0, 0, 0}, {0, 0, 0}, 60);
    EXPECT_EQ(Camera::Main(scene()), &main);
    // Deactivating the object must count as much as disabling the component.
    main.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(scene()), nullptr);
    disabled.SetEnabled(true);
    EXPECT_EQ(Camera::Main(scene()), &disabled);
}

TEST(CameraScreen, WithoutARendererTheScreenIsTheReferenceResolution) {
    Engine engine;
    EXPECT_EQ(Camera::ScreenSize(engine), Vec2(1080, 1920));
}

// The projection is kept between calls: each change of the camera or the screen must show in
// the next point projected.
TEST_F(CameraTest, EachChangeOfCameraOrScreenShowsInTheNextProjection) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.0f);
    const Vec3 point{2.8125f, 5, 10};
    ExpectNear(cam.WorldToScreenPoint(point), {810, 1440, 10});
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vec3 screen;
    } cases[] = {
        {"moved back", [&] { cam.transform().SetPosition({0, 0, -10}); }, {675, 1200, 20}},
        {"turned", [&] { cam.transform().SetEulerAngles({0, 180, 0}); }, {675, 720, -20}},
        {"turned back, field of view", [&] {
             cam.transform().SetEulerAngles({0, 0, 0});
             cam.SetFieldOfView(2.0f * glm::degrees(std::atan(0.5f)));
         }, {810, 1440, 20}},
        {"screen", [&] { _screen->SetScreenSize({540, 960}); }, {405, 720, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        ExpectNear(cam.WorldToScreenPoint(point), c.screen);
    }
}

}  // namespace
}  // namespace tether
