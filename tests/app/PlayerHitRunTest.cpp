// A player who never moves, in the shipped levels, headless: every hit it takes is heard and
// felt, and the lose card names what took the last of its health.
#include "app/Host.h"
#include "app/InputScript.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/audio/AudioRecorder.h"
#include "engine/core/Prefs.h"
#include "engine/platform/HapticsRecorder.h"
#include "engine/ui/Text.h"
#include "game/gameplay/player/Player.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tether::app {
namespace {

struct Case {
    const char* what;
    // Counted from 0 across tutorials and main levels together, so main level n is stored as n +
    // 2.
    int storedLevel;    ///< 3 is the first main level
    const char* cause;  ///< what the lose card says
};

class PlayerHitRunTest : public HeadlessGameTest, public ::testing::WithParamInterface<Case> {
protected:
    PlayerHitRunTest() : HeadlessGameTest("hit") {}
};

// The run notes how long the recorders' lists were before each frame that cost health, then uses
// those lengths to cut the lists into one stretch per hit.
TEST_P(PlayerHitRunTest, EveryHitIsHeardAndFeltAndTheLoseCardNamesTheLastOne) {
    const Case& c = GetParam();
    Prefs(dir).SetInt("Level", c.storedLevel);
    ASSERT_TRUE(SetupHost(host) && StartFirstScene(host));
    std::vector<std::string> errors;
    auto input = InputScript::Parse("- {frame: 120, click: StartButton}\n", "hit.yaml", errors);
    ASSERT_TRUE(input);
    // The casts give null when the host runs on other devices than the recorders; the assertion
    // below stops the test before either is used.
    auto* sounds = dynamic_cast<AudioRecorder*>(&host.audio->device());
    auto* haptics = dynamic_cast<HapticsRecorder*>(host.engine->GetService<Haptics>());
    ASSERT_TRUE(sounds && haptics);

    // Each accepted hit: how many sounds and haptics had played before the frame it landed in.
    struct Hit {
        std::size_t sounds, haptics;
    };
    std::vector<Hit> hits;
    // -1 means no health has been read yet, so the first reading only sets the level to compare
    // with and is never taken for a hit.
    int lastHealth = -1;
    bool lost = false;
    // At most 90 seconds of game frames, 5400 in all, so a player who is never beaten fails the
    // test instead of hanging it.
    for (int frame = 1; frame <= 60 * 90 && !lost; ++frame) {
        // Taken before the frame runs, so that a sound or buzz played within the hit's own frame
        // falls into that hit's stretch.
        const Hit before{sounds->played().size(), haptics->played().size()};
        input->BeforeFrame(*host.engine);
        host.engine->Frame(1.0f / 60.0f);
        const game::Player* player = game::Player::Instance();
        const auto* health = player ? player->Health() : nullptr;
        if (health && health->IsInitialized()) {
            // A hit is any drop since the last reading, so two blows within one frame count as
            // one; a rise in health only moves the level compared with.
            if (lastHealth >= 0 && health->CurrentHealth() < lastHealth) hits.push_back(before);
            lastHealth = health->CurrentHealth();
        }
        const game::UIManager* ui = game::UIManager::Instance();
        const auto state = ui ? ui->CurrentState() : std::nullopt;
        lost = state && std::string(game::UIStateName(*state)) == "Lose";
    }
    ASSERT_TRUE(lost) << c.what << ": the player standing still was never beaten";
    ASSERT_GE(hits.size(), 3u);

    // From the frame of each hit to the next hit (or the end): its own thud and warning buzz.
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i + 1));
        const bool last = i + 1 == hits.size();
        // The end is exclusive. With hits noted at 4 and 9 sounds and 15 played in all, the first
        // hit owns sounds 4 to 8 and the second 9 to 14.
        const std::size_t soundsEnd = last ? sounds->played().size() : hits[i + 1].sounds;
        const std::size_t hapticsEnd = last ? haptics->played().size() : hits[i + 1].haptics;
        int thuds = 0, buzzes = 0;
        for (std::size_t s = hits[i].sounds; s < soundsEnd; ++s)
            thuds += sounds->played()[s].sound == "sounds/player_hurt.yaml";
        for (std::size_t h = hits[i].haptics; h < hapticsEnd; ++h)
            buzzes += haptics->played()[h] == HapticPattern::Warning;
        EXPECT_GE(thuds, 1);
        EXPECT_GE(buzzes, 1);
    }
    // The stretches ask for at least one of each per hit; equal totals then rule out a second thud
    // or buzz for the same hit, and any played before the first one.
    const auto thudsInAll = std::count_if(sounds->played().begin(), sounds->played().end(),
                                          [](const auto& p) { return p.sound == "sounds/player_hurt.yaml"; });
    const auto buzzesInAll =
        std::count(haptics->played().begin(), haptics->played().end(), HapticPattern::Warning);
    EXPECT_EQ(static_cast<std::size_t>(thudsInAll), hits.size());
    EXPECT_EQ(static_cast<std::size_t>(buzzesInAll), hits.size());

    GameObject* cause = host.engine->scene().FindByPath("/UI/Lose/Card/Cause");
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->GetComponent<Text>()->text(), c.cause);
}

INSTANTIATE_TEST_SUITE_P(
    StandingStill, PlayerHitRunTest,
    ::testing::Values(Case{"main level 1, chasers", 3, "Caught by a chaser"},
                      Case{"main level 5, the melee boss", 7, "Caught by the boss"},
                      Case{"main level 10, the range boss", 12, "Shot down by the boss"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // Turns the stored number back into the main level's own: 3 gives MainLevel1, 7 gives
        // MainLevel5 and 12 gives MainLevel10.
        return "MainLevel" + std::to_string(info.param.storedLevel - 2);
    });

}  // namespace
}  // namespace tether::app
