// Screen switching: registration, show-before-hide order, shared elements, duplicate entries.
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "tests/game/core/GameSceneBuilder.h"

#include <gtest/gtest.h>

namespace tether::test {
namespace {

using game::UIElement;
using game::UIManager;
using game::UIState;
using game::UIStateViewData;

// Checks how the UI manager turns a requested state into show and hide calls on the elements named
// in its entries. A test creates probe elements that write to one shared log, passes the entries
// to Manager, calls ChangeState and compares the log, where the order counts as much as the
// content. The second fixture runs the button handlers in a full game scene, where the state
// changes along with the game instead of being requested directly.
class UIManagerTest : public EngineFixture {
protected:
    ProbeElement& Element(const std::string& name, bool active = true) {
        GameObject& o = Create(name);
        // Set before the probe is added, so a probe on a hidden object has not awoken yet; the
        // test on waking depends on this.
        o.SetActive(active);
        auto& p = o.AddComponent<ProbeElement>();
        p.log = &log;
        return p;
    }
    UIManager& Manager(std::vector<UIStateViewData> views) {
        Scene::Build build(scene());
        auto& m = Create("UI").AddComponent<UIManager>();
        // Filled in while the build is still open, so the entries are there when the manager
        // registers their elements.
        m._stateViews = std::move(views);
        return m;
    }
    static Ref<UIElement> R(ProbeElement& p) { return Ref<UIElement>(&p); }
    std::vector<std::string> log;
};

TEST_F(UIManagerTest, ShowsEveryElementOfTheStateBeforeHidingTheOthers) {
    auto &a = Element("A"), &b = Element("B"), &c = Element("C"), &d = Element("D");
    auto& m =
        Manager({{"Start", UIState::Start, {R(b), R(a)}}, {"Lose", UIState::Lose, {R(c), R(d)}}});
    m.ChangeState(UIState::Start);
    // B comes before A as in the entry, although A was created first, and both are shown before
    // anything is hidden.
    EXPECT_EQ(log, (std::vector<std::string>{"show B", "show A", "hide C", "hide D"}));
    EXPECT_TRUE(a.gameObject().activeSelf());
    EXPECT_FALSE(c.gameObject().activeSelf());
    EXPECT_EQ(m.CurrentState(), UIState::Start);
}

TEST_F(UIManagerTest, AnElementOfTwoStatesIsRegisteredOnceAndNeverHiddenBetweenThem) {
    auto &shared = Element("Shared"), &a = Element("A"), &b = Element("B");
    auto& m = Manager({{"Start", UIState::Start, {R(a), R(shared)}},
                       {"Finish", UIState::Finish, {R(shared), R(b)}}});
    // Shared keeps the place where it was first named, and its second mention adds nothing.
    EXPECT_EQ(m.RegisteredElements(), (std::vector<Ref<UIElement>>{R(a), R(shared), R(b)}));
    m.ChangeState(UIState::Finish);
    // There is no hide for Shared, so an element in both states does not flicker or restart on the
    // way.
    EXPECT_EQ(log, (std::vector<std::string>{"show Shared", "show B", "hide A"}));
    log.clear();
    m.ChangeState(UIState::Start);
    EXPECT_EQ(log, (std::vector<std::string>{"show A", "show Shared", "hide B"}));
    EXPECT_TRUE(shared.gameObject().activeSelf());
}

TEST_F(UIManagerTest, OnlyTheFirstEntryOfAStateIsUsed) {
    auto &first = Element("First"), &second = Element("Second");
    auto& m =
        Manager({{"Lose", UIState::Lose, {R(first)}}, {"Lose again", UIState::Lose, {R(second)}}});
    m.ChangeState(UIState::Lose);
    // Second is hidden, not ignored: its entry is never chosen, but its elements are still
    // registered.
    EXPECT_EQ(log, (std::vector<std::string>{"show First", "hide Second"}));
}

TEST_F(UIManagerTest, RequestingTheCurrentStateShowsItsElementsAgain) {
    auto &a = Element("A"), &b = Element("B");
    auto& m = Manager({{"Start", UIState::Start, {R(a), R(a)}}, {"Lose", UIState::Lose, {R(b)}}});
    m.ChangeState(UIState::Start);
    // A request for the current state is not skipped, so two changes with two mentions each make 2
    // x 2 = 4 shows.
    m.ChangeState(UIState::Start);
    // Named twice in its entry, the element is shown twice per change.
    EXPECT_EQ(a.shows, 4);
    EXPECT_EQ(b.gameObject().activeSelf(), false);
}

TEST_F(UIManagerTest, ElementsNoStateNamesKeepTheirVisibility) {
    // One element outside the entries starts visible and one hidden, so a manager that swept over
    // the whole scene would change at least one of them.
    auto &a = Element("A"), &loose = Element("Loose"), &hidden = Element("Hidden", false);
    auto& m = Manager({{"Start", UIState::Start, {R(a)}}});
    m.ChangeState(UIState::Start);
    EXPECT_TRUE(loose.gameObject().activeSelf());
    EXPECT_FALSE(hidden.gameObject().activeSelf());
    EXPECT_EQ(loose.shows, 0);
}

TEST_F(UIManagerTest, ShowingWakesAnElementThatStartedHidden) {
    auto& late = Element("Late", false);
    auto& m = Manager({{"Finish", UIState::Finish, {R(late)}}});
    EXPECT_FALSE(late.HasAwoken());
    m.ChangeState(UIState::Finish);
    EXPECT_TRUE(late.HasAwoken());
    EXPECT_TRUE(late.gameObject().activeInHierarchy());
}

TEST_F(UIManagerTest, AStateWithoutAnEntryLeavesTheScreensAsTheyAre) {
    auto &a = Element("A"), &b = Element("B");
    auto& m = Manager({{"Start", UIState::Start, {R(a)}}, {"Lose", UIState::Lose, {R(b)}}});
    m.ChangeState(UIState::Start);
    log.clear();
    // Capturing starts after the change to Start, so the message found below comes from the
    // request for Finish.
    LogCapture capture;
    m.ChangeState(UIState::Finish);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains("Finish"));
    // The state stays at Start together with its screens, so CurrentState still tells what is on
    // display.
    EXPECT_EQ(m.CurrentState(), UIState::Start);
}

TEST_F(UIManagerTest, DestroyedElementsAreSkipped) {
    auto &a = Element("A"), &b = Element("B");
    auto& m = Manager({{"Start", UIState::Start, {R(a), R(b)}}, {"Lose", UIState::Lose, {}}});
    scene().Destroy(a.gameObject());
    // A frame passes so that the object is gone by the time of the change, while the Start entry
    // still refers to it.
    Step();
    m.ChangeState(UIState::Lose);
    EXPECT_EQ(log, (std::vector<std::string>{"hide B"}));
}

class UIManagerButtonsTest : public GameFixture {};

TEST_F(UIManagerButtonsTest, ButtonHandlersDriveTheGameState) {
    std::vector<std::string> log;
    // 25 is the reward for one win, which comes back as the coin total at the end.
    GameScene s = BuildGameScene(scene(), *loader, 1, 2, 25, &log);
    int phases = 0;
    Step();
    s.gm->OnStartActionPhase.Subscribe([&] {
        // The screens already show the action phase when the phase starts.
        EXPECT_EQ(s.ui->CurrentState(), UIState::ActionPhase);
        ++phases;
    });
    s.ui->OnStartGameClick();
    EXPECT_EQ(phases, 1);
    s.ui->OnTestWinLoseClick(true);
    EXPECT_EQ(s.ui->CurrentState(), UIState::Finish);
    // The level moves on at the win itself, while the end screen is still up.
    EXPECT_EQ(prefs->GetInt("Level"), 1);
    s.ui->OnEndScreenBtnClick(false);  // the flag is not read: the next level comes
    Step();
    // Level 1 lies past the single tutorial, so it is the first main level.
    EXPECT_EQ(CurrentLevelName(*s.gm), "Main 0");
    EXPECT_EQ(s.ui->CurrentState(), UIState::Start);
    s.ui->OnResetProgressBtnClick();
    Step();
    EXPECT_EQ(CurrentLevelName(*s.gm), "Tutorial 0");
    // A reset takes the player back to the first tutorial but leaves the coins from the win.
    EXPECT_EQ(prefs->GetInt("Coins"), 25);
}

}  // namespace
}  // namespace tether::test
