// The tutorial's lessons: the running time that completes the move lesson, the release that
// completes the launch lesson, the start events of each tutorial kind and the prompts the
// lesson operations switch.
#include "game/ui/PlayerTutorialComponent.h"
#include "game/ui/UITutorial.h"
#include "tests/game/core/GameSceneBuilder.h"
#include "tests/game/player/PlayerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tether::game {
namespace {

// Drives the tutorial component with simulated stick input and checks the events it raises and the
// prompts it switches. The constructor creates one hidden object per prompt, connects them to the
// screen component and turns the lesson events into strings in a single log. A test then starts
// play, holds or releases the stick, steps frames and counts log entries; the derived fixtures
// feed in tables of cases. The last fixture does without the player and shows the tutorial screen
// itself at a stored level, to see whether an open prompt survives.
class TutorialTest : public test::PlayerRig {
protected:
    // An exact binary fraction, so sums of frame times hit the threshold exactly.
    static constexpr float kTutorialDt = 0.0625f;

    TutorialTest() : PlayerRig(false) {
        GameObject& screen = Create("Tutorial");
        const char* names[] = {"Drag", "Hand", "Pull", "Finish", "TryKill", "KillThem", "Check", "Lever", "Wall"};
        for (const char* n : names) {
            GameObject& prompt = Create(n, &screen);
            // Hidden from the start, so a prompt found active later was switched on by the code
            // under test.
            prompt.SetActive(false);
            prompts[n] = &prompt;
        }
        ui = &screen.AddComponent<UITutorial>();
        ui->_dragToControlText = prompts["Drag"];
        ui->_dragHandAnimation = prompts["Hand"];
        ui->_pullCharacterText = prompts["Pull"];
        ui->_reachTheFinish = prompts["Finish"];
        ui->_tryKillEnemyText = prompts["TryKill"];
        ui->_killThemText = prompts["KillThem"];
        ui->_checkMark = prompts["Check"];
        ui->_hitLeverText = prompts["Lever"];
        ui->_breakWallText = prompts["Wall"];

        tutorial = &player->gameObject().AddComponent<PlayerTutorialComponent>();
        tutorial->_moveTimeToComplete = 0.5f;
        // Each listener appends to the same log, which keeps the order of the events as well as
        // how often each one came.
        tutorial->_onMoveTutorialComplete.AddListener([this] { Log("move complete"); });
        tutorial->_onPullTutorialComplete.AddListener([this] { Log("pull complete"); });
        tutorial->_onGateTutorialStarted.AddListener([this] { Log("gate started"); });
        tutorial->_onDestructiblesTutorialStarted.AddListener([this] { Log("destructibles started"); });
    }
    void Log(const std::string& what) { events.push_back(what); }
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(events.begin(), events.end(), what));
    }
    // Timed lessons are stepped with the exact frame time; tests that just need a release to be
    // noticed call Frame instead.
    void TutorialFrame(int n = 1) { Step(n, kTutorialDt); }
    // A name the constructor did not add would insert a null pointer into the map and then use it,
    // so pass only names from its list.
    bool Shown(const char* prompt) { return prompts[prompt]->activeSelf(); }

    UITutorial* ui = nullptr;
    PlayerTutorialComponent* tutorial = nullptr;
    // Iterates in name order, which the test of the lesson operations relies on when it compares
    // lists.
    std::map<std::string, GameObject*> prompts;
    // Not cleared between steps, so Count gives the total since the fixture was made.
    std::vector<std::string> events;
};

// Frames of 1/16 s; the lesson needs 0.5 s of running, that is 8 frames with the stick held.
struct RunningCase {
    const char* name;
    friend void PrintTo(const RunningCase& c, std::ostream* os) { *os << c.name; }
    std::string frames;  // one letter per frame after the action phase starts: H held, R rest
    int completesAfter;  // 1-based frame in which the event is raised; 0 for never
};

class RunningLessonTest : public TutorialTest, public ::testing::WithParamInterface<RunningCase> {};

TEST_P(RunningLessonTest, CompletesOnceTheFrameAfterTheRunningTimeIsReached) {
    const RunningCase& c = GetParam();
    StartPlay();
    // Both prompts must be up before any input is given; without them the lesson has not started
    // and the frame counts below would mean nothing.
    ASSERT_TRUE(Shown("Drag"));
    ASSERT_TRUE(Shown("Hand"));
    int raisedIn = 0;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        // The stick is set before the step, so the letter at index i takes effect in frame i + 1.
        if (c.frames[i] == 'H')
            Hold({0.0f, -1.0f});
        else
            Release();
        TutorialFrame();
        // Only the first sighting is kept. A value still 0 after the loop means the event never
        // came.
        if (raisedIn == 0 && Count("move complete") > 0) raisedIn = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(raisedIn, c.completesAfter);
    EXPECT_LE(Count("move complete"), 1) << "raised once, however long the running goes on";
    // Completing the lesson does not hide its prompts: the level's wiring does.
    EXPECT_TRUE(Shown("Drag"));
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, RunningLessonTest,
    ::testing::Values(RunningCase{"OneStretch", "HHHHHHHHRR", 9},
                      RunningCase{"HeldOnAfterwards", "HHHHHHHHHHHHHHHH", 9},
                      RunningCase{"PausedCountsOn", "HHHRRRRRHHHHHRR", 14},
                      RunningCase{"ManyShortPushes", "HRHRHRHRHRHRHRHRR", 16},
                      RunningCase{"OneFrameShort", "HHHHHHHRRRRRRRR", 0},
                      RunningCase{"StandingStill", "RRRRRRRRRRRR", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, NothingIsTimedBeforeTheActionPhase) {
    Frame(3);
    Hold({1, 0});
    // 20 frames are 1.25 s with the stick held, more than twice what the lesson needs, so a timer
    // that ran before the action phase would show here.
    TutorialFrame(20);
    EXPECT_EQ(tutorial->TimeMoving(), 0.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Shown("Drag"));
}

// Steps of the launch lesson: S shows its prompt, H hides it, U releases the stick.
struct PullCase {
    const char* name;
    friend void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }
    std::string steps;
    // Running total after each step, one entry per letter of steps.
    std::vector<int> completedAfterEach;
};

class PullLessonTest : public TutorialTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullLessonTest, OnlyTheFirstReleaseAfterThePromptCompletesIt) {
    const PullCase& c = GetParam();
    StartPlay();
    std::vector<int> after;
    for (char step : c.steps) {
        if (step == 'S') tutorial->ShowPullTutorialTip();
        if (step == 'H') tutorial->HidePullTutorialTip();
        // A release takes two frames, one with the stick down and one with it up, so that the game
        // handles the press before it ends.
        if (step == 'U') {
            Hold({0, -1});
            Frame();
            Release();
            Frame();
        }
        after.push_back(Count("pull complete"));
    }
    EXPECT_EQ(after, c.completedAfterEach);
}

// In USU the first release comes before the prompt and counts for nothing, giving 0, 0, 1. In SUUU
// the first release uses up the lesson and the total stays at 1, while in SUSU the second prompt
// arms it again and the total reaches 2.
INSTANTIATE_TEST_SUITE_P(
    Releases, PullLessonTest,
    ::testing::Values(PullCase{"ReleaseBeforeThePrompt", "USU", {0, 0, 1}},
                      PullCase{"LaterReleasesRaiseNothing", "SUUU", {0, 1, 1, 1}},
                      PullCase{"HidingKeepsItArmed", "SHU", {0, 0, 1}},
                      PullCase{"ShownAgainArmsAgain", "SUSU", {0, 1, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, ASecondActionPhaseStartDoesNotHearEachReleaseTwice) {
    StartPlay();
    // If the component listened to the stick anew at each phase start, the single release below
    // would be counted twice.
    gm->OnStartActionPhase.Raise();
    tutorial->ShowPullTutorialTip();
    // A second prompt before the release must not queue a second completion either.
    tutorial->ShowPullTutorialTip();
    Hold({0, -1});
    Frame();
    Release();
    Frame();
    EXPECT_EQ(Count("pull complete"), 1);
}

struct KindCase {
    Tutorials kind;
    const char* startEvent;  // raised at the action phase start, or empty
    bool movePrompts;
};

class TutorialKindTest : public TutorialTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TutorialKindTest, TheActionPhaseStartsTheKindsOwnLesson) {
    const KindCase& c = GetParam();
    // The kind has to be set before StartPlay, because the start event is chosen as the action
    // phase begins.
    tutorial->_tutorialPhase = c.kind;
    StartPlay();
    std::vector<std::string> expected;
    if (*c.startEvent) expected.push_back(c.startEvent);
    // The whole log is compared, so an event of another kind or a repeated one fails as well.
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Shown("Drag"), c.movePrompts);
    EXPECT_EQ(Shown("Hand"), c.movePrompts);
    Hold({1, 0});
    // 1.25 s of running is well past the 0.5 s needed, so a count of 0 means the timer did not run
    // for this kind.
    TutorialFrame(20);
    EXPECT_EQ(Count("move complete"), c.movePrompts ? 1 : 0) << "the move timer runs in Core only";
    // The launch lesson listens to the stick in every kind.
    tutorial->ShowPullTutorialTip();
    // The stick is still held from the move check above, so letting go here is a complete release.
    Release();
    Frame();
    EXPECT_EQ(Count("pull complete"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TutorialKindTest,
                         ::testing::Values(KindCase{Tutorials::Core, "", true},
                                           KindCase{Tutorials::Gate, "gate started", false},
                                           KindCase{Tutorials::Destructibles,
                                                    "destructibles started", false}));

TEST_F(TutorialTest, TheLessonOperationsSwitchTheirPromptsInOrder) {
    StartPlay();
    struct LessonStep {
        std::function<void(PlayerTutorialComponent&)> op;
        std::vector<const char*> shown;  // every prompt shown after the step
    };
    // The rows share one component, so each starts from what the rows before it left. TryKill
    // gives way to KillThem in one step, whereas Lever stays up when Wall appears and has to be
    // hidden by its own call. FinishTutorial occurs twice: it clears Finish only once that lesson
    // has been shown. The last row starts with Check and Wall both up, so HideAllTips has more
    // than one prompt to clear.
    const LessonStep steps[] = {
        {[](PlayerTutorialComponent& t) { t.HideMoveTutorialTip(); }, {}},
        {[](PlayerTutorialComponent& t) { t.FinishTutorial(); }, {}},  // no finish lesson yet: nothing
        {[](PlayerTutorialComponent& t) { t.ShowPullTutorialTip(); }, {"Pull"}},
        {[](PlayerTutorialComponent& t) { t.OnShowCheckMark(); }, {"Pull", "Check"}},
        {[](PlayerTutorialComponent& t) { t.HidePullTutorialTip(); }, {"Check"}},
        {[](PlayerTutorialComponent& t) { t.OnHideCheckMark(); }, {}},
        {[](PlayerTutorialComponent& t) { t.OnPauseStartKillTutorial(); }, {"TryKill"}},
        {[](PlayerTutorialComponent& t) { t.OnResumeKillEnemiesTutorial(); }, {"KillThem"}},
        {[](PlayerTutorialComponent& t) { t.OnEnemyKilledTutorial(); }, {}},
        {[](PlayerTutorialComponent& t) { t.ShowReachFinishTutorialTip(); }, {"Finish"}},
        {[](PlayerTutorialComponent& t) { t.FinishTutorial(); }, {}},
        {[](PlayerTutorialComponent& t) { t.ShowHitLeverTip(); }, {"Lever"}},
        {[](PlayerTutorialComponent& t) { t.ShowBreakWallTip(); }, {"Lever", "Wall"}},
        {[](PlayerTutorialComponent& t) { t.HideHitLeverTip(); }, {"Wall"}},
        {[](PlayerTutorialComponent& t) { t.OnShowCheckMark(); }, {"Check", "Wall"}},
        {[](PlayerTutorialComponent& t) { t.HideAllTips(); }, {}},
    };
    int index = 0;
    for (const LessonStep& step : steps) {
        step.op(*tutorial);
        std::vector<std::string> shown;
        for (auto& [name, object] : prompts)
            if (object->activeSelf()) shown.push_back(name);
        std::vector<std::string> expected(step.shown.begin(), step.shown.end());
        // The map yields the shown names sorted, while the table lists them as convenient, such as
        // Pull before Check, so the expected list is sorted to match.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << "after step " << index;
        ++index;
    }
    EXPECT_FALSE(tutorial->IsReachFinishTutorial());
}

class TutorialScreenTest : public tether::test::GameFixture,
                           public ::testing::WithParamInterface<std::pair<int, bool>> {};

// A tutorial left mid-lesson keeps its prompts within the tutorial; a main level shows none.
TEST_P(TutorialScreenTest, ShowingTheScreenKeepsPromptsOnlyInATutorial) {
    const auto [storedLevel, kept] = GetParam();
    // Stored before the scene is built, so that play begins at this level.
    prefs->SetInt("Level", storedLevel);
    GameObject* prompt = nullptr;
    UITutorial* ui = nullptr;
    {
        Scene::Build build(scene());
        tether::test::BuildGameScene(scene(), *loader, 1, 1);
        GameObject& screen = Create("Tutorial");
        // Left active, unlike the prompts of the other fixture: this is the lesson that was still
        // open.
        prompt = &Create("Pull", &screen);
        ui = &screen.AddComponent<UITutorial>();
        ui->_pullCharacterText = prompt;
    }
    Step(2);
    ui->Show();
    EXPECT_EQ(prompt->activeSelf(), kept);
    // Clearing an open prompt must not take the screen down with it.
    EXPECT_TRUE(ui->gameObject().activeSelf());
}

// The scene has one tutorial and one main level, so stored level 0 is the tutorial and 1 is the
// first main level.
INSTANTIATE_TEST_SUITE_P(Levels, TutorialScreenTest,
                         ::testing::Values(std::pair{0, true}, std::pair{1, false}));

}  // namespace
}  // namespace tether::game
