// What a level spawns goes with it: the range boss's shots, in flight when the level is lost,
// are gone when the retried level shows its start screen.
#include "app/Host.h"
#include "app/InputScript.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/core/Prefs.h"
#include "game/gameplay/creatures/Projectile.h"
#include "game/gameplay/mechanisms/Shard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tether::app {
namespace {

class LevelTeardownRunTest : public HeadlessGameTest {
protected:
    LevelTeardownRunTest() : HeadlessGameTest("teardown") {}
    std::size_t Shots() { return host.engine->scene().FindObjectsOfType<game::Projectile>().size(); }
};

TEST_F(LevelTeardownRunTest, ShotsInFlightGoWithTheLostLevel) {
    Prefs(dir).SetInt("Level", 12);  // main level 10, the range boss
    host.options.debug = true;       // the loss comes from the debug corner
    ASSERT_TRUE(SetupHost(host) && StartFirstScene(host));
    std::vector<std::string> errors;
    auto input = InputScript::Parse(R"(
- {frame: 120, click: StartButton}
- {frame: 400, click: LoseButton}
- {frame: 460, click: RetryButton}
)",
                                    "teardown.yaml", errors);
    ASSERT_TRUE(input);
    std::size_t inFlightAtLoss = 0;
    for (int frame = 1; frame <= 470; ++frame) {
        input->BeforeFrame(*host.engine);
        if (frame == 400) inFlightAtLoss = Shots();
        host.engine->Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(input->failures(), 0);
    ASSERT_GT(inFlightAtLoss, 0u) << "the boss had no shot in the air to leave behind";
    EXPECT_EQ(Shots(), 0u) << "shots of the lost level fly over the retried one's start screen";
    EXPECT_TRUE(host.engine->scene().FindObjectsOfType<game::Shard>().empty());
}

}  // namespace
}  // namespace tether::app
