// The edge markers: a woken enemy off screen gets one on the edge it lies beyond, turned
// toward it; one on screen, or one still asleep, gets none; with more threats than markers,
// the nearest are shown.
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ThreatIndicator.h"
#include "tests/game/creatures/EnemyScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tether::game {
namespace {

class ThreatIndicatorTest : public test::EnemyScene {
protected:
    /// An indicator with `markers` markers on a screen-space canvas.
    ThreatIndicator& Indicator(int markers) {
        GameObject& root = Create("Canvas");
        canvas = &root.AddComponent<Canvas>();
        root.AddComponent<RectTransform>();
        GameObject& go = Create("Threats", &root);
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        auto& indicator = go.AddComponent<ThreatIndicator>();
        for (int i = 0; i < markers; ++i) {
            GameObject& m = Create("Marker", &go);
            m.SetActive(false);
            indicator._markers.emplace_back(&m.AddComponent<RectTransform>());
        }
        return indicator;
    }
    /// Half the screen in canvas units.
    Vec2 Half() const {
        const Vec2 screen = camera->screenSize();
        return screen / (2.0f * canvas->ScaleFactor(screen));
    }
    Canvas* canvas = nullptr;
};

struct Case {
    const char* name;
    Vec3 at;
    bool woken;
    // Expected: shown, and then the edge: +1/-1 on x (right/left) or y (top/bottom), 0 free.
    bool shown;
    int edgeX, edgeY;
};

class ThreatCaseTest : public ThreatIndicatorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ThreatCaseTest, AMarkerStandsOnTheEdgeBeyondWhichTheThreatIs) {
    const Case& c = GetParam();
    ThreatIndicator& indicator = Indicator(2);
    test::PlainEnemy& enemy = Plain(c.at);
    StartPlay();
    enemy.SetFlags(c.woken, false);
    Frame();
    ASSERT_EQ(indicator.ShownMarkers(), c.shown ? 1 : 0);
    RectTransform* marker = indicator._markers[0].Get();
    EXPECT_EQ(marker->gameObject().activeSelf(), c.shown);
    EXPECT_FALSE(indicator._markers[1].Get()->gameObject().activeSelf());
    if (!c.shown) return;
    const Vec2 p = marker->anchoredPosition();
    const Vec2 half = Half();
    if (c.edgeX > 0) {
        EXPECT_NEAR(p.x, half.x - indicator._sideMargin, 0.5f);
    }
    if (c.edgeX < 0) {
        EXPECT_NEAR(p.x, -half.x + indicator._sideMargin, 0.5f);
    }
    if (c.edgeY > 0) {
        EXPECT_NEAR(p.y, half.y - indicator._topMargin, 0.5f);
    }
    if (c.edgeY < 0) {
        EXPECT_NEAR(p.y, -half.y + indicator._bottomMargin, 0.5f);
    }
    // Its +y turned toward the threat: from the centre outward.
    const float z = glm::radians(marker->transform().localEulerAngles().z);
    const Vec2 up(-std::sin(z), std::cos(z));
    EXPECT_GT(glm::dot(up, math::Normalized(p)), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreatCaseTest,
    ::testing::Values(Case{"onScreen", {0, 0, 6}, true, false, 0, 0},
                      Case{"farRight", {40, 0, 6}, true, true, 1, 0},
                      Case{"farLeft", {-40, 0, 6}, true, true, -1, 0},
                      Case{"farAhead", {0, 0, 120}, true, true, 0, 1},
                      Case{"behindTheCamera", {0, 0, -30}, true, true, 0, -1},
                      Case{"asleepOffScreen", {40, 0, 6}, false, false, 0, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(ThreatIndicatorTest, WithMoreThreatsThanMarkersTheNearestAreShown) {
    ThreatIndicator& indicator = Indicator(1);
    test::PlainEnemy& far = Plain({-60, 0, 6});
    test::PlainEnemy& near = Plain({30, 0, 6});
    StartPlay();
    far.SetFlags(true, false);
    near.SetFlags(true, false);
    Frame();
    ASSERT_EQ(indicator.ShownMarkers(), 1);
    EXPECT_GT(indicator._markers[0].Get()->anchoredPosition().x, 0.0f) << "points at the near one";
    // The near one walks into view: the marker moves over to the far one.
    near.transform().SetPosition({0, 0, 6});
    Frame();
    ASSERT_EQ(indicator.ShownMarkers(), 1);
    EXPECT_LT(indicator._markers[0].Get()->anchoredPosition().x, 0.0f);
}

}  // namespace
}  // namespace tether::game
