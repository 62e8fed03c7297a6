// The boss levels open with their boss in view: once the camera has glided into the action
// view, the whole boss stands on the portrait screen, below the HUD's top band.
#include "app/Host.h"
#include "app/InputScript.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "game/gameplay/creatures/AbstractBoss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tether::app {
namespace {

struct Case {
    const char* what;
    int storedLevel;
};

class BossFramingRunTest : public HeadlessGameTest, public ::testing::WithParamInterface<Case> {
protected:
    BossFramingRunTest() : HeadlessGameTest("framing") {}
};

TEST_P(BossFramingRunTest, TheBossIsOnScreenWhenPlayStarts) {
    const Case& c = GetParam();
    Prefs(dir).SetInt("Level", c.storedLevel);
    ASSERT_TRUE(SetupHost(host) && StartFirstScene(host));
    std::vector<std::string> errors;
    auto input = InputScript::Parse("- {frame: 120, click: StartButton}\n", "framing.yaml", errors);
    ASSERT_TRUE(input);
    for (int frame = 1; frame <= 120 + 60; ++frame) {  // the click, then the 0.8 s glide
        input->BeforeFrame(*host.engine);
        host.engine->Frame(1.0f / 60.0f);
    }
    const Camera* camera = Camera::Main(host.engine->scene());
    const auto bosses = host.engine->scene().FindObjectsOfType<game::AbstractBoss>();
    ASSERT_TRUE(camera) << c.what;
    ASSERT_EQ(bosses.size(), 1u) << c.what;
    // Portrait, as on a phone; the top eighth of the screen is the HUD's band.
    const Vec2 screen = camera->screenSize();
    ASSERT_GT(screen.y, screen.x);
    const Vec3 feet = bosses[0]->transform().position();
    for (const Vec3& point : {feet, feet + Vec3(0, 2.2f, 0), feet + Vec3(-1, 1, 0), feet + Vec3(1, 1, 0)}) {
        const Vec3 p = camera->WorldToScreenPoint(point);
        EXPECT_GT(p.z, 0.0f) << c.what;
        EXPECT_GT(p.x, 0.0f) << c.what;
        EXPECT_LT(p.x, screen.x) << c.what;
        EXPECT_GT(p.y, 0.0f) << c.what;
        EXPECT_LT(p.y, screen.y * 7.0f / 8.0f) << c.what << ": under the HUD's top band";
    }
}

INSTANTIATE_TEST_SUITE_P(BossLevels, BossFramingRunTest,
                         ::testing::Values(Case{"main level 5, the melee boss", 7},
                                           Case{"main level 10, the range boss", 12}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "MainLevel" + std::to_string(info.param.storedLevel - 2);
                         });

}  // namespace
}  // namespace tether::app
