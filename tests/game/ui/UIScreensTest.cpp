// The screens with behaviour of their own: title, coins, win and lose panels, the haptics
// switch and the skin button.
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "game/ui/UIButtonHaptic.h"
#include "game/ui/UIButtonSkin.h"
#include "game/ui/UICoins.h"
#include "game/ui/UILevelTitle.h"
#include "game/ui/UILoseScreen.h"
#include "game/ui/UIWinScreen.h"
#include "tests/game/core/GameSceneBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tether::test {
namespace {

using game::UIState;

/// An animator with one state of layer 0 named `state`, scaling its object from 0 to 1.
Animator& PanelAnimator(GameObject& o, const std::string& state) {
    auto& a = o.AddComponent<Animator>();
    AnimatorState s;
    s.name = state;
    ClipCurve c;
    c.property = AnimatedProperty::Scale;
    // Scale grows in a straight line over 0.3 s, so the tests can read the progress from it: 0
    // just after a start, 1 once the time has passed.
    c.curve = AnimationCurve::Linear(0, 0, 0.3f, 1);
    s.clip.curves = {c};
    AnimatorLayer layer;
    layer.states = {s};
    a._controller.layers = {layer};
    return a;
}

class UIScreensTest : public GameFixture {
protected:
    /// The game scene plus the screens under test, the title and coins shown in Start and
    /// Finish, the win panel in Finish and the lose panel in Lose.
    void Build(int tutorials, int mains, int storedLevel = 0, int storedCoins = 0) {
        // Both values are stored before the scene exists, so the first level, the title and the
        // counter start from them.
        prefs->SetInt("Level", storedLevel);
        prefs->SetInt("Coins", storedCoins);
        // One build: the manager registers the screens added to its entries below.
        Scene::Build build(scene());
        // The last argument is the reward per win: 40 stored coins become 65.
        s = BuildGameScene(scene(), *loader, tutorials, mains, 25);
        GameObject& hud = Create("Hud");
        title = &hud.AddComponent<game::UILevelTitle>();
        title->prefix = "Level";
        title->tutorialPrefix = "Tutorial";
        titleText = &Create("TitleText", &hud).AddComponent<Text>();
        title->titleText = Ref<Text>(titleText);

        GameObject& coinsObject = Create("Coins");
        coins = &coinsObject.AddComponent<game::UICoins>();
        coinsText = &Create("CoinsText", &coinsObject).AddComponent<Text>();
        coins->_textCoinsCnt = Ref<Text>(coinsText);

        GameObject& winObject = Create("Win");
        win = &winObject.AddComponent<game::UIWinScreen>();
        win->_animator = Ref<Animator>(&PanelAnimator(winObject, "ShowPanel"));
        rewardText = &Create("Reward", &winObject).AddComponent<Text>();
        win->_textCoinsCnt = Ref<Text>(rewardText);

        GameObject& loseObject = Create("Lose");
        lose = &loseObject.AddComponent<game::UILoseScreen>();
        lose->_animator = Ref<Animator>(&PanelAnimator(loseObject, "ShowPanel"));

        // Extends the entries that BuildGameScene made instead of adding new ones, since the
        // manager uses only the first entry of a state. A state without an entry is passed over
        // silently, and its elements would then never be registered through it.
        auto add = [this](UIState state, std::vector<game::UIElement*> elements) {
            for (auto& view : s.ui->_stateViews)
                if (view.uIState == state)
                    for (auto* e : elements) view.activeElements.push_back(Ref<game::UIElement>(e));
        };
        add(UIState::Start, {title, coins});
        // Title and coins are also in Start, so they are shown anew at a win without being hidden
        // in between.
        add(UIState::Finish, {title, coins, win});
        add(UIState::Lose, {lose});
    }
    GameScene s;
    game::UILevelTitle* title = nullptr;
    Text* titleText = nullptr;
    game::UICoins* coins = nullptr;
    Text* coinsText = nullptr;
    game::UIWinScreen* win = nullptr;
    Text* rewardText = nullptr;
    game::UILoseScreen* lose = nullptr;
};

TEST_F(UIScreensTest, TitleNamesTheKindAndTheOneBasedNumberWithinIt) {
    struct Case {
        int level;
        std::string title;
    };
    // Two tutorials and three main levels: the fourth main level played is titled 4.
    const std::vector<Case> cases{{0, "Tutorial 1"}, {1, "Tutorial 2"}, {2, "Level 1"},
                                  {4, "Level 3"},    {5, "Level 4"},    {9, "Level 8"}};
    // With two tutorials, main levels are titled with the stored level minus 1: level 5 gives 4
    // and level 9 gives 8. There are only three main levels, so the number keeps growing when they
    // repeat instead of starting again at 1.
    Build(2, 3);
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        prefs->SetInt("Level", c.level);
        // Init takes up the level just stored and the title is expected at once, without a frame
        // in between.
        s.gm->Init();
        EXPECT_EQ(titleText->text(), c.title);
    }
}

TEST_F(UIScreensTest, AWinShowsTheNewTotalThePerLevelRewardAndTheLevelJustWon) {
    // Stored level 2 is the first one after the two tutorials, and the player already has 40
    // coins.
    Build(2, 3, 2, 40);
    Step();
    EXPECT_EQ(coinsText->text(), "40");
    EXPECT_EQ(titleText->text(), "Level 1");
    s.gm->OnLevelFinished(true);
    // The count-up settings are left as they come here, and the new total of 40 + 25 appears at
    // once.
    EXPECT_EQ(coinsText->text(), "65");
    EXPECT_EQ(rewardText->text(), "x25");
    // The stored level has already moved on by now, so a title read from it afresh would say Level
    // 2.
    EXPECT_EQ(titleText->text(), "Level 1");
    EXPECT_TRUE(win->gameObject().activeSelf());
    EXPECT_EQ(win->_animator->CurrentStateName(), "ShowPanel");
}

TEST_F(UIScreensTest, AfterAWinTheCounterCountsUpToTheStoredTotalThenBuzzes) {
    Build(2, 3, 2, 40);
    coins->_countUpDelay = 0.2f;
    coins->_countUpTime = 0.5f;
    coins->_endHaptic = game::HapticKind::Success;
    int steps = 0, ends = 0;
    coins->_onCountStep.AddListener([&] { ++steps; });
    coins->_onCountEnd.AddListener([&] { ++ends; });
    Step();
    haptics.Clear();
    s.gm->OnLevelFinished(true);
    ASSERT_EQ(prefs->GetInt("Coins"), 65);
    EXPECT_EQ(coinsText->text(), "40") << "the count starts from what the counter showed";
    int last = 40;
    for (int f = 0; f < 60; ++f) {
        Step();
        const int shown = std::stoi(coinsText->text());
        EXPECT_GE(shown, last) << "counting down at frame " << f;
        EXPECT_LE(shown, 65);
        if (shown < 65) {
            EXPECT_TRUE(haptics.played().empty()) << "buzzed before the end";
        }
        last = shown;
    }
    EXPECT_EQ(coinsText->text(), "65");
    EXPECT_EQ(coins->ShownCoins(), 65);
    EXPECT_FALSE(coins->IsCounting());
    EXPECT_GT(steps, 5) << "a tick per number shown on the way";
    EXPECT_LE(steps, 25);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(haptics.played(), std::vector<HapticPattern>{HapticPattern::Success});

    // Shown again with nothing new (the next level's start): no count, no buzz.
    haptics.Clear();
    s.gm->Init();
    Step(60);
    EXPECT_EQ(coinsText->text(), "65");
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(haptics.played().empty());
}

// The counter after a win that reaches the largest total, or after a store changed by hand far
// from what it showed: each step lies between the two totals, however far apart, and however
// close to its end a frame lands.
struct CountUp {
    const char* name;
    int stored;               // what the counter shows first
    int add;                  // the coins a win adds (within the range level data allows)
    std::optional<int> edit;  // else the store is changed by hand, then shown at a start
    int total;
    float frame = 1.0f / 60.0f;  // the first frame of the count; 1/60 s after it
};

void PrintTo(const CountUp& c, std::ostream* os) {
    *os << c.name;
}

class CoinCountUpTest : public UIScreensTest, public ::testing::WithParamInterface<CountUp> {};

TEST_P(CoinCountUpTest, StepsStayBetweenTheTwoTotals) {
    const CountUp& c = GetParam();
    Build(2, 3, 2, c.stored);
    s.gm->_coinsAddByLvl = c.add;
    coins->_countUpTime = 0.05f;
    Step();
    ASSERT_EQ(coins->ShownCoins(), c.stored);
    if (c.edit) {
        prefs->SetInt("Coins", *c.edit);
        s.gm->Init();
    } else {
        s.gm->OnLevelFinished(true);
    }
    ASSERT_EQ(prefs->GetInt("Coins"), c.total);
    int last = c.stored;
    for (int f = 0; f < 10; ++f) {
        Step(1, f == 0 ? c.frame : 1.0f / 60.0f);
        const int shown = coins->ShownCoins();
        EXPECT_GE(shown, last) << "counting down at frame " << f;
        EXPECT_LE(shown, c.total) << "past the total at frame " << f;
        last = shown;
    }
    EXPECT_EQ(coinsText->text(), std::to_string(c.total));
    EXPECT_FALSE(coins->IsCounting());
}

constexpr int kMaxCoins = std::numeric_limits<int>::max();
constexpr int kMinCoins = std::numeric_limits<int>::min();

INSTANTIATE_TEST_SUITE_P(
    FarApart, CoinCountUpTest,
    ::testing::Values(
        CountUp{"a win past the largest total", kMaxCoins - 5, 100000, std::nullopt, kMaxCoins},
        CountUp{"zero to the largest total", 0, 25, kMaxCoins, kMaxCoins},
        // A negative number shown reads as never shown: the total at once.
        CountUp{"the smallest total to the largest", kMinCoins, 25, kMaxCoins, kMaxCoins},
        // 99.99% of the way in one frame: in single floats the step rounds up past the total.
        CountUp{"a frame just short of the end", 150, 25, kMaxCoins, kMaxCoins, 0.049995f}),
    [](const ::testing::TestParamInfo<CountUp>& info) {
        std::string n;
        for (char ch : std::string(info.param.name))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

TEST_F(UIScreensTest, EndPanelsRestartTheirAnimationEachTimeTheyAreShown) {
    Build(1, 1);
    Step();
    s.gm->OnLevelFinished(false);
    EXPECT_TRUE(lose->gameObject().activeSelf());
    // No frame has passed since the panel was shown, so the curve stands at its start.
    EXPECT_FLOAT_EQ(lose->transform().localScale().x, 0.0f);
    // 30 frames take the panel past the 0.3 s of its curve, so it rests at full size before it is
    // shown again.
    Step(30);
    EXPECT_FLOAT_EQ(lose->transform().localScale().x, 1.0f);
    // The same state again (a level ends only once, so the screens are asked directly): the
    // panel plays from its start.
    s.ui->ChangeState(game::UIState::Lose);
    EXPECT_FLOAT_EQ(lose->transform().localScale().x, 0.0f);
    // One entry for each time it was shown. Without a restart, the finished animation would leave
    // the scale at 1.
    EXPECT_EQ(lose->_animator->StatesEntered(), 2);
    s.ui->ChangeState(game::UIState::Finish);
    EXPECT_FALSE(lose->gameObject().activeSelf());
    // The win panel has been shown once only, so its own count is not affected by the two lose
    // screens.
    EXPECT_EQ(win->_animator->StatesEntered(), 1);
}

class UIButtonsTest : public GameFixture {};

TEST_F(UIButtonsTest, HapticsSwitchStoresTheFlagShowsItsPictureAndBuzzesWhenTurnedOn) {
    GameScene s = BuildGameScene(scene(), *loader, 1, 1);
    GameObject& button = Create("HapticButton");
    auto& sw = button.AddComponent<game::UIButtonHaptic>();
    GameObject& on = Create("On", &button);
    // The picture is connected before the first step, as the switch is expected to show it during
    // that step.
    sw._hapticOnImage = Ref<GameObject>(&on);
    Step();
    // Shown with haptics on: the picture shows and one light haptic plays.
    EXPECT_TRUE(on.activeSelf());
    EXPECT_EQ(haptics.played(), std::vector<HapticPattern>{HapticPattern::LightImpact});
    // Cleared so that each click is judged by what it plays itself.
    haptics.Clear();
    sw.OnClickBtn();
    EXPECT_EQ(prefs->GetInt("HapticEnabled"), 0);
    EXPECT_FALSE(on.activeSelf());
    // Switching off is silent; only switching on is confirmed with a haptic, as the second click
    // shows.
    EXPECT_TRUE(haptics.played().empty());
    sw.OnClickBtn();
    EXPECT_EQ(prefs->GetInt("HapticEnabled"), 1);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_EQ(haptics.played(), std::vector<HapticPattern>{HapticPattern::LightImpact});
}

TEST_F(UIButtonsTest, HapticsSwitchShownWhileOffStaysSilent) {
    // Stored before the button exists, so its very first showing must already follow the flag.
    prefs->SetInt("HapticEnabled", 0);
    GameScene s = BuildGameScene(scene(), *loader, 1, 1);
    GameObject& button = Create("HapticButton");
    auto& sw = button.AddComponent<game::UIButtonHaptic>();
    sw._hapticOnImage = Ref<GameObject>(&Create("On", &button));
    Step();
    EXPECT_FALSE(sw._hapticOnImage->activeSelf());
    EXPECT_TRUE(haptics.played().empty());
}

TEST_F(UIButtonsTest, SkinButtonPlaysItsRevealFromTheStart) {
    GameObject& button = Create("Skin");
    Animator& animator = PanelAnimator(button, "SkinBtnShow");
    auto& skin = button.AddComponent<game::UIButtonSkin>();
    Step(1);
    skin.OnBtnClick();
    EXPECT_EQ(animator.CurrentStateName(), "SkinBtnShow");
    // Ten frames move the animation away from its start, so a time of 0 after the second click
    // proves a restart.
    Step(10);
    skin.OnBtnClick();
    EXPECT_FLOAT_EQ(animator.CurrentStateTime(), 0.0f);
    // The second click enters the same state again, although that state is already the current
    // one.
    EXPECT_EQ(animator.StatesEntered(), 2);
}

}  // namespace
}  // namespace tether::test
