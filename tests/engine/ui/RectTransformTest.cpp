// Layout of rectangles: anchors, pivots, offsets and local positions, at several screen sizes.
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace tether {
namespace {

// Tests place rectangles under the fixture's canvas, or under a world-space one, and compare the
// resulting pixel corners with hand-worked numbers. A rectangle's size is its anchor span times
// the parent's size plus its size delta, and its pivot sits at the anchored position measured from
// a point between the anchors. Canvas scale then turns units into pixels. Rectangles are kept
// across changes to the screen, the parent or the offsets, so the tests also show that layout is
// worked out again when read.
class RectTransformTest : public test::UiFixture {};

// Corners 0 and 2 are the diagonal pair, lower-left and upper-right, which is enough for an
// unrotated rectangle. The ASSERT leaves only this helper, so the calling test carries on after a
// failure.
void ExpectCorners(const RectTransform& rt, Vec2 lowerLeft, Vec2 upperRight) {
    Vec2 c[4];
    ASSERT_TRUE(rt.GetScreenCorners(c));
    EXPECT_NEAR(c[0].x, lowerLeft.x, 0.05f);
    EXPECT_NEAR(c[0].y, lowerLeft.y, 0.05f);
    EXPECT_NEAR(c[2].x, upperRight.x, 0.05f);
    EXPECT_NEAR(c[2].y, upperRight.y, 0.05f);
}

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceRectanglesAtEachScreenSize) {
    struct Layout {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
    };
    // For the top-right case at 1080 x 1920 the pivot lands at (1080 - 10, 1920 - 20) = (1070,
    // 1900), and the 100 x 50 size extends left and down from it to (970, 1850). For the stretched
    // case the delta of -40 is taken from the full width, 1080 - 40 = 1040, split evenly by the
    // centred pivot.
    const Layout layouts[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
        {"strip on the middle line", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 80}},
    };
    // Expected corners (lower-left, upper-right) in pixels per screen size. The canvas blends
    // width and height equally, so 1920x1080 keeps a scale of 1 with a landscape root.
    struct Screen {
        Vec2 size;
        Vec2 expected[5][2];
    } screens[] = {
        {{1080, 1920},
         {{{440, 910}, {640, 1010}},
          {{10, 20}, {110, 70}},
          {{970, 1850}, {1070, 1900}},
          {{20, 20}, {1060, 1900}},
          {{0, 960}, {1080, 1040}}}},
        {{540, 960},
         {{{220, 455}, {320, 505}},
          {{5, 10}, {55, 35}},
          {{485, 925}, {535, 950}},
          {{10, 10}, {530, 950}},
          {{0, 480}, {540, 520}}}},
        {{1920, 1080},
         {{{860, 490}, {1060, 590}},
          {{10, 20}, {110, 70}},
          {{1810, 1010}, {1910, 1060}},
          {{20, 20}, {1900, 1060}},
          {{0, 540}, {1920, 620}}}},
    };
    // Built once and reused at each size, so a layout held over from the previous screen would
    // show up as a wrong corner.
    std::vector<RectTransform*> rects;
    for (const auto& l : layouts)
        rects.push_back(&Rect(l.name, nullptr, l.anchorMin, l.anchorMax, l.pivot, l.pos, l.size));
    for (const auto& s : screens) {
        // At 540 x 960 both axes halve and so does everything in the table. At 1920 x 1080 the
        // width factor 16/9 and the height factor 9/16 multiply to 1, so sizes keep their units
        // while anchors follow the new edges.
        _screen->SetScreenSize(s.size);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << layouts[i].name << " at " << s.size.x << "x" << s.size.y);
            ExpectCorners(*rects[i], s.expected[i][0], s.expected[i][1]);
        }
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle) {
    RectTransform& panel =
        Rect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 200});
    RectTransform& corner =
        Rect("Corner", &panel.gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    RectTransform& fill =
        Rect("Fill", &panel.gameObject(), {0, 0}, {0.25f, 1}, {0, 0}, {0, 0}, {0, 0});
    // The panel's centre is 540 + 100 = 640, so it spans 440 to 840. The fill takes a quarter of
    // those 400 units, 440 to 540.
    ExpectCorners(panel, {440, 860}, {840, 1060});
    ExpectCorners(corner, {790, 1010}, {840, 1060});
    ExpectCorners(fill, {440, 860}, {540, 1060});
    EXPECT_FLOAT_EQ(fill.width(), 100.0f);
    // The Transform's scale (a press pulse) shrinks the panel about its pivot, children too.
    panel.transform().SetLocalScale(Vec3(0.5f));
    // The pivot at (640, 960) stays put while the half extents drop from 200 x 100 to 100 x 50.
    // The corner piece shrinks to 25 px and keeps touching the panel's upper-right corner.
    ExpectCorners(panel, {540, 910}, {740, 1010});
    ExpectCorners(corner, {715, 985}, {740, 1010});
}

TEST_F(RectTransformTest, LocalPositionIsThePivotRelativeToTheParentsPivot) {
    RectTransform& parent =
        Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    RectTransform& child =
        Rect("Child", &parent.gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    // The child is anchored to the parent's upper-right corner, half of 200 x 100 away from the
    // parent's central pivot.
    Vec3 p = child.localPosition();
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    EXPECT_FLOAT_EQ(p.y, 50.0f);
    child.SetLocalPosition({-100, 0, 3});
    // Setting a local position solves for the anchored one by subtracting the anchor point: (-100,
    // 0) - (100, 50) = (-200, -50). Depth has no anchored counterpart and goes to the Transform.
    EXPECT_EQ(child.anchoredPosition(), Vec2(-200, -50));
    EXPECT_FLOAT_EQ(child.localPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(child.transform().localPosition().z, 3.0f);
    // A parent pivoted at its lower-left measures from there.
    parent.SetPivot({0, 0});
    // The anchored position is still (-200, -50), but the anchor point is now (200, 100) from the
    // parent's pivot, which gives (0, 50).
    EXPECT_FLOAT_EQ(child.localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(child.localPosition().y, 50.0f);
}

TEST_F(RectTransformTest, OffsetsMoveEdgesIndependently) {
    RectTransform& row = Rect("Row", nullptr, {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 100}, {0, 100});
    // Offsets are measured from the anchors: min from the lower-left one, max from the upper-right
    // one. Passing the current y back changes only the horizontal edge.
    row.SetOffsetMin({30, row.offsetMin().y});
    row.SetOffsetMax({-10, row.offsetMax().y});
    // The left edge moves in by 30 and the right edge by 10, so 40 is lost from the full width.
    EXPECT_FLOAT_EQ(row.width(), 1080 - 40.0f);
    ExpectCorners(row, {30, 50}, {1070, 150});
    // Shift the row so its left edge sits on the anchor: right += left, left = 0.
    Vec2 min = row.offsetMin(), max = row.offsetMax();
    // Left was 30 and right -10, so right becomes 20 and the edge lands at 1100. The width stays
    // 1040 because both edges move by the same 30.
    row.SetOffsetMax({max.x + min.x, max.y});
    row.SetOffsetMin({0, min.y});
    ExpectCorners(row, {0, 50}, {1100, 150});
    // Axis 0 is horizontal. The anchors still span 1080, so the size delta has to make up the
    // difference, 500 - 1080 = -580.
    row.SetSizeWithCurrentAnchors(0, 500);
    EXPECT_FLOAT_EQ(row.width(), 500.0f);
}

TEST_F(RectTransformTest, WorldPanelsProjectThroughTheMainCamera) {
    GameObject& cam = Create("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().SetFieldOfView(90.0f);
    // A 200 x 100 panel at 10 m, one canvas unit per centimetre: 2 m x 1 m in the world.
    GameObject& panel = Create("HealthBar");
    panel.transform().SetPosition({0, 0, 10});
    panel.transform().SetLocalScale(Vec3(0.01f));
    auto& rt = panel.AddComponent<RectTransform>();
    rt.SetSizeDelta({200, 100});
    panel.AddComponent<Canvas>().SetMode(CanvasMode::WorldSpace);
    auto& img = panel.AddComponent<Image>();
    // A 90 degree view shows 20 m over 1920 px at 10 m depth, which is 96 px per metre. The half
    // size of 1 m x 0.5 m becomes 96 x 48 px.
    ExpectCorners(rt, {540 - 96, 960 - 48}, {540 + 96, 960 + 48});
    EXPECT_TRUE(rt.ContainsScreenPoint({600, 1000}));
    // Behind the camera it is neither drawn nor hit.
    panel.transform().SetPosition({0, 0, -10});
    Vec2 c[4];
    EXPECT_FALSE(rt.GetScreenCorners(c));
    // Tests the screen's centre, where a mirrored projection of the panel would still fall.
    EXPECT_FALSE(rt.ContainsScreenPoint({540, 960}));
    (void)img;
}

TEST_F(RectTransformTest, RectanglesWithoutACanvasHaveNoScreenPlace) {
    GameObject& loose = Create("Loose");
    auto& rt = loose.AddComponent<RectTransform>();
    Vec2 c[4];
    EXPECT_FALSE(rt.GetScreenCorners(c));
    EXPECT_FALSE(rt.ContainsScreenPoint({0, 0}));
    // Size needs no canvas: a fresh rectangle reports its default 100 x 100 even though it has no
    // place on the screen.
    EXPECT_EQ(rt.rect().size, Vec2(100, 100));
}

}  // namespace
}  // namespace tether
