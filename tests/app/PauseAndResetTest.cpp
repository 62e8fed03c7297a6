// The pause card and the reset question, played through the shipped screens with scripted
// touches: time eases to a standstill and back, a restart is a retry that records nothing,
// the back command opens and closes the card, and reset progress asks before it sends the
// game back to its first level with the coins kept.
#include "app/Host.h"
#include "app/InputScript.h"
#include "app/Report.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/platform/InputSystem.h"
#include "game/ui/UIPauseMenu.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tether::app {
namespace {

// Start stores the progress, boots the first scene and parses the touches; RunTo then plays them
// in while stepping the engine. The frame counter and the script carry on from one RunTo to the
// next, so a test can stop, look and go on. RunTo dereferences the script unchecked, so Start has
// to have returned true first.
class PauseAndResetTest : public HeadlessGameTest {
protected:
    PauseAndResetTest() : HeadlessGameTest("pause") {}

    // The level and coins are written before the host is set up, so that the game boots with them
    // already stored. False means the host, the scene or the script failed, and the test must not
    // go on.
    bool Start(const std::string& script, int level = 0, int coins = 0) {
        Prefs(dir).SetInt("Level", level);
        Prefs(dir).SetInt("Coins", coins);
        if (!SetupHost(host) || !StartFirstScene(host)) return false;
        std::vector<std::string> errors;
        input = InputScript::Parse(script, "pause.yaml", errors);
        return input.has_value();
    }
    // `last` is an absolute frame number, not a count to add: RunTo(199) followed by RunTo(203)
    // runs frames 200 to 203. A `last` already reached runs nothing.
    void RunTo(int last) {
        while (frame < last) {
            ++frame;
            input->BeforeFrame(*host.engine);
            host.engine->Frame(1.0f / 60.0f);
        }
    }
    float TimeScale() const { return host.engine->time().timeScale; }
    nlohmann::json Report() { return MakeReport(*host.engine, HostReport(host)); }

    std::optional<InputScript> input;
    int frame = 0;
};

TEST_F(PauseAndResetTest, PauseEasesTimeToAStandstillAndResumeBringsItBack) {
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 200, click: /UI/Pause/PauseButton}
- {frame: 300, click: /UI/Pause/Card/Panel/ResumeButton}
)"));
    RunTo(199);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    // Only a few frames after the click at 200, so the ease is still under way: a scale of exactly
    // 0 would mean a cut, and exactly 1 no pause at all.
    RunTo(203);
    EXPECT_GT(TimeScale(), 0.0f) << "eased, not cut";
    EXPECT_LT(TimeScale(), 1.0f);
    RunTo(280);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    // Taken once the scale has reached 0 and compared exactly, without a tolerance: the 19 frames
    // up to 299 must add nothing to the clock.
    const double frozen = host.engine->time().time;
    RunTo(299);
    EXPECT_EQ(host.engine->time().time, frozen) << "the game's clock stands still";
    EXPECT_EQ(Report()["screenState"], "ActionPhase");
    // The resume click comes at 300, which leaves about a second of frames for the scale to ease
    // back to 1.
    RunTo(360);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_GT(host.engine->time().time, frozen);
    EXPECT_EQ(Report()["screenState"], "ActionPhase");
}

TEST_F(PauseAndResetTest, RestartReplaysTheLevelAndRecordsNothing) {
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 200, click: /UI/Pause/PauseButton}
- {frame: 260, click: /UI/Pause/Card/Panel/RestartButton}
)",
                      4, 40));
    // The last frame before the restart click at 260, so the report already holds whatever
    // starting and pausing sent; equal analytics afterwards mean the restart itself added nothing.
    RunTo(259);
    const nlohmann::json before = Report();
    // Looked at this soon after the click, a scale that eased back as it does on resume would
    // still be below 1.
    RunTo(262);
    const nlohmann::json after = Report();
    EXPECT_EQ(after["screenState"], "Start");
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "time given back at once";
    EXPECT_EQ(after["levelNumber"], 4);
    EXPECT_EQ(after["coins"], 40);
    EXPECT_EQ(after["analyticsEvents"], before["analyticsEvents"]);
    // The stored values are read back from the folder too, not just from the report. The fallback
    // of -1 matches neither expected value, so a missing key fails.
    EXPECT_EQ(Prefs(dir).GetInt("Level", -1), 4);
    EXPECT_EQ(Prefs(dir).GetInt("Coins", -1), 40);
}

// The back command toggles the card; losing focus (the window, or the page hidden) only opens
// it, so a player who looks away twice still comes back to a paused game.
struct PressCase {
    const char* name;
    // A pointer to the member function that makes the press, so that one test body serves both
    // kinds.
    void (InputSystem::*press)();
    bool openAfterSecond;
};

class PausePressTest : public PauseAndResetTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PausePressTest, TheFirstPressOpensTheCardAndTheSecondDoesWhatItsKindSays) {
    const PressCase& c = GetParam();
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
)"));
    RunTo(150);
    auto* menu = host.engine->scene().FindObjectOfType<game::UIPauseMenu>();
    ASSERT_TRUE(menu);
    (InputSystem::Of(*host.engine)->*c.press)();
    // Two frames are enough for the card to open, but not for time to stop; the scale is checked
    // only at frame 200.
    RunTo(152);
    EXPECT_TRUE(menu->IsOpen());
    RunTo(200);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    (InputSystem::Of(*host.engine)->*c.press)();
    // The second press splits the cases: after Back the card is closed and the scale is 1 again,
    // after FocusLost it is still open and the scale still 0.
    RunTo(240);
    EXPECT_EQ(menu->IsOpen(), c.openAfterSecond);
    EXPECT_FLOAT_EQ(TimeScale(), c.openAfterSecond ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Presses, PausePressTest,
                         ::testing::Values(PressCase{"Back", &InputSystem::InjectBack, false},
                                           PressCase{"FocusLost", &InputSystem::InjectFocusLost,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseAndResetTest, ResetProgressAsksFirstAndKeepsTheCoins) {
    ASSERT_TRUE(Start(R"(
- {frame: 110, click: ResetButton}
- {frame: 130, click: NoButton}
- {frame: 150, click: ResetButton}
- {frame: 170, click: YesButton}
)",
                      5, 100));
    // Past the answer NoButton at 130 and before the question is asked again at 150.
    RunTo(140);
    EXPECT_EQ(Report()["levelNumber"], 5) << "Keep playing changes nothing";
    RunTo(160);
    EXPECT_EQ(Report()["levelNumber"], 5) << "only asked so far";
    RunTo(180);
    const nlohmann::json r = Report();
    EXPECT_EQ(r["levelNumber"], 0);
    EXPECT_EQ(r["levelType"], "Tutorial");
    EXPECT_EQ(r["coins"], 100);
    EXPECT_EQ(r["screenState"], "Start");
    EXPECT_EQ(Prefs(dir).GetInt("Level", -1), 0);
    EXPECT_EQ(Prefs(dir).GetInt("Coins", -1), 100);
}

}  // namespace
}  // namespace tether::app
