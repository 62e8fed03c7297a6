// The sequencing helpers level data wires: action-phase hook, time-scale easing, delayed
// event and haptic player.
#include "game/core/ExecuteAfterDelay.h"
#include "game/core/OnEnterActionPhase.h"
#include "game/core/PauseComponent.h"
#include "game/core/PlayHapticComponent.h"
#include "tests/game/core/GameSceneBuilder.h"

#include <gtest/gtest.h>

namespace tether::test {
namespace {

using game::ExecuteAfterDelay;
using game::PauseComponent;

// Tests the small components that delay an event, ease the time scale, react to the action phase
// and play a haptic. The first two groups need only the engine, and count frames of a chosen
// length so that each expected value can be worked out by hand. The last group builds a full game
// scene, because its components react to the game manager. A component takes its settings before
// the Step in which it starts, and the time scale is shared engine state that several tests
// change.
class ExecuteAfterDelayTest : public EngineFixture {
protected:
    // The listener records the frame number instead of a plain count, so a test can tell both how
    // often and on which frame the delay ran out.
    ExecuteAfterDelay& Make(float delay, bool unscaled) {
        auto& d = Create("Delay").AddComponent<ExecuteAfterDelay>();
        d._delay = delay;
        d._isUnscaled = unscaled;
        d._onDelayPassed.AddListener([this] { fired.push_back(engine().time().frameCount); });
        return d;
    }
    std::vector<int> fired;
};

TEST_F(ExecuteAfterDelayTest, ZeroDelayFiresOnTheFirstFrameAndDisables) {
    auto& d = Make(0.0f, false);
    Step(3);
    EXPECT_EQ(fired, std::vector<int>{1});
    EXPECT_FALSE(d.enabled());
}

// Three frames add up to 0.75 s, short of the delay. The fourth brings the sum to 1.0 s and fires
// in that same frame; testing before adding would put it off to frame 5.
TEST_F(ExecuteAfterDelayTest, TheFrameTimeIsAddedBeforeTheTest) {
    engine().time().maximumDeltaTime = 1.0f;  // frames of 0.25 s are not clamped
    Make(1.0f, false);
    Step(3, 0.25f);
    EXPECT_TRUE(fired.empty());
    Step(1, 0.25f);
    EXPECT_EQ(fired, std::vector<int>{4});
}

TEST_F(ExecuteAfterDelayTest, AtTimeScaleZeroOnlyTheUnscaledCountRuns) {
    engine().time().timeScale = 0.0f;
    struct Case {
        bool unscaled;
        bool firesWhileStopped;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.unscaled ? "unscaled" : "scaled");
        fired.clear();
        auto& d = Make(0.5f, c.unscaled);
        Step(60, 0.05f);
        EXPECT_EQ(!fired.empty(), c.firesWhileStopped);
        if (!c.firesWhileStopped) {
            // The scaled countdown gained nothing from 60 stopped frames, so it still needs its
            // whole 0.5 s: 10 frames of 0.05 s.
            engine().time().timeScale = 1.0f;
            Step(10, 0.05f);
            EXPECT_EQ(fired.size(), 1u);
            // Stops time again, since the next case also has to begin at scale zero.
            engine().time().timeScale = 0.0f;
        }
        scene().Destroy(d.gameObject());
        Step();
    }
}

TEST_F(ExecuteAfterDelayTest, ReEnablingStartsANewCountdown) {
    auto& d = Make(0.5f, false);
    Step(10, 0.1f);
    ASSERT_EQ(fired.size(), 1u);
    // The event fired once the first 0.5 s had passed, and the component then disabled itself.
    // Enabling it starts from zero: four frames give 0.4 s and the fifth reaches 0.5 s. Time kept
    // from the first run would fire it at once.
    d.SetEnabled(true);
    Step(4, 0.1f);
    EXPECT_EQ(fired.size(), 1u);
    Step(1, 0.1f);
    EXPECT_EQ(fired.size(), 2u);
}

class PauseComponentTest : public EngineFixture {
protected:
    PauseComponentTest() {
        pause = &Create("Pause").AddComponent<PauseComponent>();
        pause->_transitionTime = 1.0f;
        Step(1, 0.1f);  // Start reads the initial scale
    }
    float scale() { return engine().time().timeScale; }
    PauseComponent* pause;
};

// The scale falls linearly: 0.5 s into a 1 s transition gives 1 - 0.5 = 0.5. The easing has to run
// on unscaled time, because scaled frames would shrink along with the scale and never bring it to
// zero.
TEST_F(PauseComponentTest, PauseEasesToZeroOnRealTime) {
    pause->Pause();
    EXPECT_FLOAT_EQ(scale(), 1.0f);  // the first step sets the start value at once
    Step(5, 0.1f);
    EXPECT_NEAR(scale(), 0.5f, 1e-4f);
    Step(5, 0.1f);
    EXPECT_NEAR(scale(), 0.0f, 1e-4f);
    // Two spare frames carry the sum past 1 s despite float rounding, so the end value is set
    // exactly.
    Step(2, 0.1f);
    EXPECT_FLOAT_EQ(scale(), 0.0f);
    EXPECT_FALSE(pause->IsTransitioning());
}

TEST_F(PauseComponentTest, ResumeHalfWayRisesFromTheCurrentScaleOverAFullTransition) {
    pause->Pause();
    Step(5, 0.1f);
    ASSERT_NEAR(scale(), 0.5f, 1e-4f);
    pause->Resume();
    EXPECT_NEAR(scale(), 0.5f, 1e-4f);
    // Half of the new transition covers half of the remaining rise: 0.5 + 0.5 * 0.5 = 0.75.
    Step(5, 0.1f);
    EXPECT_NEAR(scale(), 0.75f, 1e-4f);
    Step(6, 0.1f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(PauseComponentTest, PauseAfterAnInterruptedResumeStartsFromTheInitialScale) {
    pause->Pause();
    Step(8, 0.1f);  // 0.2
    pause->Resume();
    Step(3, 0.1f);  // rising: 0.2 + 0.8 * 0.3
    ASSERT_NEAR(scale(), 0.44f, 1e-4f);
    pause->Pause();
    // Unlike Resume, Pause does not continue from the current 0.44: the scale jumps up to 1 and
    // falls from there, reaching 1 - 0.2 = 0.8 after two frames.
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    Step(2, 0.1f);
    EXPECT_NEAR(scale(), 0.8f, 1e-4f);
}

TEST_F(PauseComponentTest, ZeroTransitionTimeJumpsAtOnce) {
    pause->_transitionTime = 0.0f;
    pause->Pause();
    EXPECT_FLOAT_EQ(scale(), 0.0f);
    EXPECT_FALSE(pause->IsTransitioning());
    pause->Resume();
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(PauseComponentTest, ResumeReturnsToTheScaleFoundAtStart) {
    engine().time().timeScale = 0.6f;
    auto& other = Create("Other").AddComponent<PauseComponent>();
    other._transitionTime = 0.0f;
    // The new component reads 0.6 when it starts in this frame; the fixture's own component had
    // already read 1.
    Step(1, 0.1f);
    other.Pause();
    other.Resume();
    EXPECT_FLOAT_EQ(scale(), 0.6f);
}

class PhaseHookTest : public GameFixture {};

TEST_F(PhaseHookTest, OnEnterActionPhaseFiresOnceAndRemovesItself) {
    GameScene s = BuildGameScene(scene(), *loader, 1, 1);
    GameObject& hook = Create("Hook");
    auto& enter = hook.AddComponent<game::OnEnterActionPhase>();
    int count = 0;
    enter._onEnter.AddListener([&] { ++count; });
    Step();
    s.gm->OnLevelStarted();
    // A second start with no frame in between must not fire the hook again, even though its
    // removal is only checked after the next Step.
    s.gm->OnLevelStarted();
    EXPECT_EQ(count, 1);
    Step();
    EXPECT_EQ(hook.GetComponent<game::OnEnterActionPhase>(), nullptr);
    EXPECT_TRUE(hook.activeSelf());  // the object stays
    s.gm->OnLevelStarted();
    EXPECT_EQ(count, 1);
}

TEST_F(PhaseHookTest, PlayHapticComponentFollowsTheSwitch) {
    GameScene s = BuildGameScene(scene(), *loader, 1, 1);
    auto& player = Create("Buzz").AddComponent<game::PlayHapticComponent>();
    player._type = game::HapticKind::Success;
    Step();
    player.PlayHaptic();
    EXPECT_EQ(haptics.played(), std::vector<HapticPattern>{HapticPattern::Success});
    s.gm->SetHapticEnabled(false);
    player.PlayHaptic();
    EXPECT_EQ(haptics.played().size(), 1u);
}

}  // namespace
}  // namespace tether::test
