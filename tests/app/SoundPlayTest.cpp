// The game's sounds in a headless run of the shipped content: no device is opened, and the
// recorded plays follow the moments of play.
#include "app/Host.h"
#include "app/InputScript.h"
#include "app/Report.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/audio/AudioRecorder.h"
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tether::app {
namespace {

class SoundPlayTest : public HeadlessGameTest {
protected:
    SoundPlayTest() : HeadlessGameTest("sound") {}

    void Start(const std::string& script) {
        host.options.debug = true;  // the end screens are reached through the debug corner
        ASSERT_TRUE(SetupHost(host) && StartFirstScene(host));
        std::vector<std::string> errors;
        input = InputScript::Parse(script, "sound.yaml", errors);
        ASSERT_TRUE(input) << (errors.empty() ? "" : errors.front());
        recorder = dynamic_cast<AudioRecorder*>(&host.audio->device());
        ASSERT_NE(recorder, nullptr) << "a headless run opened a sound device";
    }
    /// Runs up to frame `last`, counted from 1 as the script counts.
    void RunTo(int last) {
        for (; frame < last; ++frame) {
            input->BeforeFrame(*host.engine);
            host.engine->Frame(1.0f / 60.0f);
        }
        EXPECT_EQ(input->failures(), 0);
    }
    std::vector<std::string> Effects() {
        std::vector<std::string> out;
        for (const auto& p : recorder->played())
            if (!p.music) out.push_back(p.sound);
        return out;
    }
    static long IndexOf(const std::vector<std::string>& v, const std::string& prefix) {
        auto it = std::find_if(v.begin(), v.end(),
                               [&](const std::string& s) { return s.starts_with(prefix); });
        return it == v.end() ? -1 : it - v.begin();
    }

    std::optional<InputScript> input;
    AudioRecorder* recorder = nullptr;
    int frame = 0;
};

TEST_F(SoundPlayTest, ALaunchIntoAWallPlaysTheLaunchThenTheReboundThenTheStrike) {
    // Standing east of the ball, the launch goes west into the field's left border.
    ASSERT_NO_FATAL_FAILURE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [1, 0.5]}
- {frame: 175, release: true}
)"));
    RunTo(330);
    const auto played = Effects();
    const long click = IndexOf(played, "sounds/click.yaml");
    const long launch = IndexOf(played, "sounds/launch.yaml");
    const long whoosh = IndexOf(played, "sounds/whoosh.yaml");
    const long rebound = IndexOf(played, "sounds/rebound.yaml");
    const long strike = IndexOf(played, "sounds/strike_");
    const std::string all = ::testing::PrintToString(played);
    ASSERT_GE(click, 0) << all;
    ASSERT_GT(launch, click) << all;
    EXPECT_GT(whoosh, launch) << all;
    ASSERT_GT(rebound, launch) << all;
    ASSERT_GT(strike, rebound) << all;

    nlohmann::json report = MakeReport(*host.engine, HostReport(host));
    EXPECT_EQ(report["soundsPlayed"], played.size());
    EXPECT_EQ(recorder->music(), "sounds/music_play.yaml") << "the action phase has its music";
}

TEST_F(SoundPlayTest, ScreensPlayTheirMusicJinglesAndCoins) {
    // The second level still carries its debug win and lose buttons.
    Prefs(dir).SetInt("Level", 1);
    ASSERT_NO_FATAL_FAILURE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 150, click: WinButton}
- {frame: 240, click: ContinueButton}
- {frame: 270, click: StartButton}
- {frame: 300, click: LoseButton}
)"));
    RunTo(110);
    EXPECT_EQ(recorder->music(), "sounds/music_menu.yaml");
    RunTo(140);
    EXPECT_EQ(recorder->music(), "sounds/music_play.yaml");
    RunTo(160);
    EXPECT_EQ(recorder->music(), "") << "the end screens have no music";
    EXPECT_EQ(Effects().back(), "sounds/win.yaml");
    RunTo(235);
    // The coin counter ticks while it counts up, then rings at the total.
    auto played = Effects();
    EXPECT_GT(std::count(played.begin(), played.end(), "sounds/coin_tick.yaml"), 5)
        << ::testing::PrintToString(played);
    EXPECT_EQ(played.back(), "sounds/coins.yaml");
    RunTo(310);
    played = Effects();
    EXPECT_EQ(played.back(), "sounds/lose.yaml");
    EXPECT_EQ(std::count(played.begin(), played.end(), "sounds/click.yaml"), 3)
        << ::testing::PrintToString(played);
    EXPECT_EQ(std::count(played.begin(), played.end(), "sounds/coins.yaml"), 1);
}

}  // namespace
}  // namespace tether::app
