// Level choice from the stored level number, persisted progress, the end of a level and
// the haptics gate of the game state.
#include "game/core/GameManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/ui/UILevelError.h"
#include "tests/game/core/GameSceneBuilder.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tether::test {
namespace {

using game::GameManager;
using game::LevelType;
using game::UIState;

// Drives a GameManager in a scene built in code and checks which level it creates, what it stores,
// which screen it shows and what it reports. Tests write the "Level" and "Coins" preferences, and
// the frame stepped in Build runs Start and with it the first Init, so values meant for the first
// level must be stored before Build. A later Init needs one more Step before the level it replaced
// is gone. Probe screens and analytics lines show what the manager did. LevelErrorTest extends the
// fixture with a level that cannot be created and a screen for the error.
class GameManagerTest : public GameFixture {
protected:
    GameScene Build(int tutorials, int mains, int coins = 25) {
        GameScene s = BuildGameScene(scene(), *loader, tutorials, mains, coins, &log);
        Step();  // Start: Init creates the level
        return s;
    }
    // Receives the show and hide calls of the probe screens in the order they happen; the probes
    // keep a pointer to it.
    std::vector<std::string> log;
};

// One stored level number and the level, type and display number that Init must derive from it.
struct ChoiceCase {
    int levelNum;
    std::string level;
    LevelType type;
    int display;
};

// The tutorial count is taken off the stored number first, and the rest is the display number,
// which also picks the main level by its remainder. Number 5 with two tutorials and three main
// levels gives display 3, and 3 % 3 = 0 picks "Main 0" again. Tutorials show their own index, so
// display 0 occurs for both types.
TEST_F(GameManagerTest, LevelNumberChoosesTemplateTypeAndDisplayNumber) {
    // Two tutorials, then three main levels in a cycle whose display number keeps counting.
    const std::vector<ChoiceCase> cases{
        {0, "Tutorial 0", LevelType::Tutorial, 0}, {1, "Tutorial 1", LevelType::Tutorial, 1},
        {2, "Main 0", LevelType::Main, 0},         {3, "Main 1", LevelType::Main, 1},
        {4, "Main 2", LevelType::Main, 2},         {5, "Main 0", LevelType::Main, 3},
        {6, "Main 1", LevelType::Main, 4},
    };
    GameScene s = Build(2, 3);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE("LevelNum " + std::to_string(c.levelNum));
        prefs->SetInt("Level", c.levelNum);
        s.gm->Init();
        // Lets the frame end, which destroys the level that Init has just replaced; the count
        // after the loop relies on it.
        Step();
        EXPECT_EQ(CurrentLevelName(*s.gm), c.level);
        EXPECT_EQ(s.gm->CurLevelType(), c.type);
        EXPECT_EQ(s.gm->CurDisplayLevel(), c.display);
        EXPECT_EQ(s.ui->CurrentState(), UIState::Start);
    }
    // Only the last level is left in the scene: each Init removed the one before.
    int levels = 0;
    // Start and the seven cases made eight levels in all, so a count of one shows that no Init
    // left its predecessor behind.
    for (GameObject* o : scene().AllObjects())
        if (o->GetComponent<game::Level>()) ++levels;
    EXPECT_EQ(levels, 1);
}

// What a level makes in play is read while its start screen is up, one file a frame, each
// once; a level that replaces it has its own files read from then on.
TEST_F(GameManagerTest, ALevelsShotsAreReadAheadOneFileAFrameWhileItsStartScreenIsUp) {
    // The shot is named twice, by the tutorial and by the shooter, so reading it once shows that
    // repeats are dropped. The spark is named only by the shooter, so finding it means following
    // the answers of ReadAhead and not just the level's own list. Files without an entry here
    // answer with an empty list, which ends the chain.
    loader->namedAhead = {
        {TutorialPath(0), {"templates/shooter.yaml", "templates/shot.yaml"}},
        {"templates/shooter.yaml", {"templates/shot.yaml", "templates/spark.yaml"}},
        {MainPath(0), {"templates/boss.yaml"}},
    };
    GameScene s = Build(1, 1);
    EXPECT_TRUE(loader->readAhead.empty()) << "not in the frame that builds the level";
    Step();
    EXPECT_EQ(loader->readAhead, std::vector<std::string>{TutorialPath(0)});
    // Three files are left for ten frames; the spare frames would expose a second read of a file
    // already done.
    Step(10);
    EXPECT_EQ(loader->readAhead, (std::vector<std::string>{
                                     TutorialPath(0), "templates/shooter.yaml",
                                     "templates/shot.yaml", "templates/spark.yaml"}));

    loader->readAhead.clear();
    // With one tutorial, number 1 is the first main level, which shares no file with the tutorial.
    prefs->SetInt("Level", 1);
    s.gm->Init();
    Step(10);
    EXPECT_EQ(loader->readAhead,
              (std::vector<std::string>{MainPath(0), "templates/boss.yaml"}));
}

TEST_F(GameManagerTest, FreshInstallPlaysFirstTutorialWithNoCoinsAndHapticsOn) {
    GameScene s = Build(3, 2);
    EXPECT_EQ(CurrentLevelName(*s.gm), "Tutorial 0");
    EXPECT_EQ(s.gm->CurLevelType(), LevelType::Tutorial);
    EXPECT_EQ(s.gm->CurDisplayLevel(), 0);
    EXPECT_EQ(s.gm->Coins(), 0);
    EXPECT_TRUE(s.gm->HapticEnabled());
    // The first entry of screens is the Start probe; one show means Init ran once in the first
    // frame.
    EXPECT_EQ(s.screens[0]->shows, 1);
}

TEST_F(GameManagerTest, WithoutTutorialsTheFirstLevelIsTheFirstMainOne) {
    GameScene s = Build(0, 2);
    EXPECT_EQ(CurrentLevelName(*s.gm), "Main 0");
    EXPECT_EQ(s.gm->CurLevelType(), LevelType::Main);
}

TEST_F(GameManagerTest, WithoutMainLevelsPastTheTutorialsNoLevelIsCreatedButStartShows) {
    GameScene s = Build(1, 0);
    // The win moves the stored number from 0 to 1, and with no main levels there is nothing for
    // that number to select. Init must then leave no current level while still bringing up the
    // start screen.
    s.gm->OnLevelFinished(true);  // LevelNum 1: beyond the only tutorial
    s.gm->Init();
    Step();
    EXPECT_EQ(s.gm->CurrentLevel(), nullptr);
    EXPECT_EQ(s.gm->CurLevelType(), LevelType::Tutorial);  // kept from the tutorial
    EXPECT_EQ(s.gm->CurDisplayLevel(), 0);
    EXPECT_EQ(s.ui->CurrentState(), UIState::Start);
}

TEST_F(GameManagerTest, InitDeactivatesTheOldLevelAtOnceAndDestroysItAtFrameEnd) {
    GameScene s = Build(2, 1);
    game::Level* old = s.gm->CurrentLevel();
    ASSERT_NE(old, nullptr);
    // The Ref turns false once its object is destroyed, so it can be tested after the frame ends,
    // when the raw pointer could no longer be used.
    Ref<GameObject> oldObject(&old->gameObject());
    s.gm->Init();
    ASSERT_TRUE(oldObject);
    EXPECT_FALSE(oldObject->activeSelf());
    Step();
    EXPECT_FALSE(oldObject);
}

TEST_F(GameManagerTest, WinStoresProgressBeforeTheWinScreenAndReportsTheNextLevel) {
    // Stored before Build because its first frame picks the level: 3 less two tutorials is 1, so
    // "Main 1" is played with display number 1.
    prefs->SetInt("Level", 3);
    prefs->SetInt("Coins", 40);
    GameScene s = Build(2, 3, 25);
    log.clear();
    s.gm->OnLevelFinished(true);
    EXPECT_EQ(prefs->GetInt("Level"), 4);
    EXPECT_EQ(prefs->GetInt("Coins"), 65);
    // The probe copies the level number and coins at the moment it is shown. Reading 4 and 40 + 25
    // = 65 there shows that progress was stored first; a screen shown too early would have seen 3
    // and 40.
    ProbeElement* finish = s.screens[3];
    EXPECT_EQ(finish->levelAtShow, 4);
    EXPECT_EQ(finish->coinsAtShow, 65);
    EXPECT_EQ(s.ui->CurrentState(), UIState::Finish);
    // The screens still describe the level just played.
    EXPECT_EQ(s.gm->CurDisplayLevel(), 1);

}

// A level ends once: whatever comes after the first end (a death after a wired win, a second
// test tap) changes nothing until Init replaces the level, and the next level ends again.
TEST_F(GameManagerTest, AFinishedLevelIgnoresFurtherEndsUntilItIsReplaced) {
    struct Case {
        const char* name;
        bool first, second;
        int levelAfter, coinsAfter;
        UIState screen;
        const char* status;
    };
    // The first end decides everything: a win after a loss earns no coins and leaves the number at
    // 3, and a loss after a win takes nothing back.
    const std::vector<Case> cases{
        {"win then win", true, true, 4, 65, UIState::Finish, "complete"},
        {"win then lose", true, false, 4, 65, UIState::Finish, "complete"},
        {"lose then win", false, true, 3, 40, UIState::Lose, "fail"},
    };
    GameScene s = Build(2, 3, 25);
    analytics->Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->SetInt("Level", 3);
        prefs->SetInt("Coins", 40);
        // Replaces the level finished in the previous case; without this, both ends below would be
        // ignored.
        s.gm->Init();
        const std::size_t linesBefore = ProgressionLines().size();
        const int finishShows = s.screens[3]->shows, loseShows = s.screens[2]->shows;
        s.gm->OnLevelFinished(c.first);
        EXPECT_TRUE(s.gm->LevelFinished());
        s.gm->OnLevelFinished(c.second);
        EXPECT_EQ(prefs->GetInt("Level"), c.levelAfter);
        EXPECT_EQ(prefs->GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(s.ui->CurrentState(), c.screen);
        // Adding both counters catches a repeated show of the same screen as well as a show of the
        // other one.
        EXPECT_EQ(s.screens[3]->shows + s.screens[2]->shows, finishShows + loseShows + 1);
        auto lines = ProgressionLines();
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_EQ(lines.back()["status"], c.status);
    }
    // The replacing level can end again.
    s.gm->Init();
    EXPECT_FALSE(s.gm->LevelFinished());
    s.gm->OnLevelFinished(false);
    EXPECT_EQ(s.ui->CurrentState(), UIState::Lose);
}

// One level end, starting from 10 coins, with the progress, screen and analytics line expected
// after it.
struct EndCase {
    bool success;
    int storedLevel;
    int levelAfter;
    int coinsAfter;
    std::string status;
    std::string progression;
    UIState screen;
};

TEST_F(GameManagerTest, LevelEndRecordsProgressScreenAndAnalytics) {
    // The reported name is the stored number after the end, plus one. A win at 0 stores 1 and
    // reports "level_2", while a loss at 0 keeps 0 and reports "level_1". A win brings the coins
    // from 10 to 35, and a loss leaves them at 10.
    const std::vector<EndCase> cases{
        {true, 0, 1, 35, "complete", "level_2", UIState::Finish},
        {false, 0, 0, 10, "fail", "level_1", UIState::Lose},
        {true, 6, 7, 35, "complete", "level_8", UIState::Finish},
        {false, 6, 6, 10, "fail", "level_7", UIState::Lose},
    };
    GameScene s = Build(2, 3, 25);
    analytics->Initialize();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const EndCase& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        prefs->SetInt("Level", c.storedLevel);
        prefs->SetInt("Coins", 10);
        s.gm->Init();  // each case ends a level of its own
        s.gm->OnLevelFinished(c.success);
        EXPECT_EQ(prefs->GetInt("Level"), c.levelAfter);
        EXPECT_EQ(prefs->GetInt("Coins"), c.coinsAfter);
        EXPECT_EQ(s.ui->CurrentState(), c.screen);
        auto lines = ProgressionLines();
        // The file keeps the lines of the earlier cases, so case i must find i + 1 of them, its
        // own last.
        ASSERT_EQ(lines.size(), i + 1);
        EXPECT_EQ(lines.back()["status"], c.status);
        EXPECT_EQ(lines.back()["progression"], c.progression);
        EXPECT_EQ(lines.back()["session"], analytics->sessionId());
    }
    EXPECT_EQ(analytics->EventsSent(), 4);
}

TEST_F(GameManagerTest, ResetProgressRaisesLevelChangedOnceAndKeepsCoins) {
    prefs->SetInt("Level", 4);
    prefs->SetInt("Coins", 70);
    prefs->SetInt("HapticEnabled", 0);
    GameScene s = Build(2, 3);
    int changes = 0;
    // Subscribed after Build, so nothing raised during start-up is counted.
    s.gm->LevelChanged.Subscribe([&] { ++changes; });
    s.gm->ResetProgress();
    // No Init is called here: ResetProgress itself has to replace "Main 2", the level for number
    // 4, with the first tutorial.
    Step();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(prefs->GetInt("Level"), 0);
    EXPECT_EQ(CurrentLevelName(*s.gm), "Tutorial 0");
    EXPECT_EQ(prefs->GetInt("Coins"), 70);
    EXPECT_EQ(prefs->GetInt("HapticEnabled"), 0);
    EXPECT_EQ(s.ui->CurrentState(), UIState::Start);
}

TEST_F(GameManagerTest, HapticSwitchReadsOnlyOneAsEnabledAndGatesPlaying) {
    GameScene s = Build(1, 1);
    struct Case {
        int stored;
        bool enabled;
    };
    // The values 2 and -1 show that the switch compares with 1 and does not take just any non-zero
    // value as on.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        prefs->SetInt("HapticEnabled", c.stored);
        haptics.Clear();
        EXPECT_EQ(s.gm->HapticEnabled(), c.enabled);
        s.gm->PlayHaptic(game::HapticKind::MediumImpact);
        EXPECT_EQ(haptics.played().size(), c.enabled ? 1u : 0u);
    }
    s.gm->SetHapticEnabled(true);
    EXPECT_EQ(prefs->GetInt("HapticEnabled"), 1);
    haptics.Clear();
    s.gm->PlayHaptic(game::HapticKind::HeavyImpact);
    // None plays nothing even with haptics enabled, so the record below holds the heavy impact
    // alone.
    s.gm->PlayHaptic(game::HapticKind::None);
    EXPECT_EQ(haptics.played(), std::vector<HapticPattern>{HapticPattern::HeavyImpact});
    s.gm->SetHapticEnabled(false);
    EXPECT_EQ(prefs->GetInt("HapticEnabled"), 0);
}

TEST_F(GameManagerTest, PersistedValuesAreReadFromTheStoreOnEveryQuery) {
    GameScene s = Build(2, 3);
    // A second store on the same directory stands for a change made outside the manager. Once
    // prefs has reloaded, Coins must answer 123, which a value remembered by the manager would
    // miss. The other direction shows that SetCoins reaches the disk without a separate save.
    Prefs other(prefs->directory());
    other.SetInt("Coins", 123);
    prefs->Reload();
    EXPECT_EQ(s.gm->Coins(), 123);
    s.gm->SetCoins(5);
    other.Reload();
    EXPECT_EQ(other.GetInt("Coins"), 5);
}

TEST_F(GameManagerTest, DamagedStoredValuesNeverSelectAMissingLevel) {
    // A negative number can only come from a damaged store; it plays the first level.
    prefs->SetInt("Level", -3);
    // LevelNum reads the stored -3 as 0, so the first frame has a valid index into the tutorials.
    GameScene s = Build(2, 3);
    EXPECT_EQ(s.gm->LevelNum(), 0);
    EXPECT_EQ(CurrentLevelName(*s.gm), "Tutorial 0");
}

// One more level, or 25 coins on top of the maximum less 10, would overflow an int, so both values
// must stop at the maximum. The reported number is still one higher, 2147483647 + 1 = 2147483648,
// so it has to be computed in a wider type.
TEST_F(GameManagerTest, HandEditedExtremesSaturateInsteadOfWrapping) {
    prefs->SetInt("Level", std::numeric_limits<int>::max());
    prefs->SetInt("Coins", std::numeric_limits<int>::max() - 10);
    GameScene s = Build(2, 3, 25);
    analytics->Initialize();
    s.gm->OnLevelFinished(true);
    EXPECT_EQ(prefs->GetInt("Level"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs->GetInt("Coins"), std::numeric_limits<int>::max());
    EXPECT_EQ(ProgressionLines().back()["progression"], "level_2147483648");
    // The largest number must still lead to a main level through the cycle.
    s.gm->Init();
    EXPECT_EQ(s.gm->CurLevelType(), LevelType::Main);
}

TEST_F(GameManagerTest, AnInstanceWithoutALevelIsStillReplacedByTheNextInit) {
    loader->AddTemplate("levels/bare.yaml",
                        [](Scene& sc) -> GameObject& { return sc.CreateObject("Bare"); });
    // Calls the builder directly because Build would step at once; the bare template has to be
    // listed and the log capture in place before Start runs.
    GameScene s = BuildGameScene(scene(), *loader, 0, 0);
    s.gm->_listLevels.push_back({"levels/bare.yaml"});
    LogCapture capture;
    Step();
    EXPECT_EQ(s.gm->CurrentLevel(), nullptr);
    EXPECT_TRUE(capture.Contains("no Level"));
    ASSERT_NE(scene().FindByName("Bare"), nullptr);
    // The manager has to remember the object it created apart from its Level, which is null here.
    // If it tracked the Level alone, this Init would leave the first "Bare" in the scene and the
    // count would be two.
    s.gm->Init();
    Step();
    int bare = 0;
    for (GameObject* o : scene().AllObjects())
        if (o->name() == "Bare") ++bare;
    EXPECT_EQ(bare, 1);
}

TEST_F(GameManagerTest, InstanceIsTheLastCreatedAndNullOnceGone) {
    GameScene s = Build(1, 1);
    EXPECT_EQ(GameManager::Instance(), s.gm);
    GameObject& second = Create("Second");
    auto& gm2 = second.AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), &gm2);
    scene().Destroy(second);
    // Once the newer manager is destroyed, Instance does not fall back to the first one, although
    // that one is still in the scene.
    Step();
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

// A win killed at any moment leaves the earlier or the later progress on disk, never a
// level without its coins, and nothing already saved is lost.
TEST_F(GameManagerTest, AWinKilledAtAnyMomentKeepsLevelAndCoinsTogether) {
    // One main level worth 25 coins and an empty store, so intact progress satisfies coins = level
    // * 25 after any number of wins.
    GameScene s = Build(0, 1, 25);
    // A fixed seed repeats the same pauses on each run, though where a kill lands still depends on
    // the machine.
    std::mt19937 rng(13);
    // Microseconds between the child's first win and the kill: long enough that a save with
    // its fsyncs completes now and then even on a loaded machine or a sanitizer build.
    std::uniform_int_distribution<int> pause(0, 20000);
    int lastLevel = 0;
    for (int round = 0; round < 120; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The child gets a copy of the scene whose level has not ended, since the parent never
        // ends it. It can therefore store one win, and the level on disk grows by at most one a
        // round.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The preferences copied from the parent still hold the values from before the first
            // round. Without a reload the child would win from level 0 again and overwrite later
            // progress.
            prefs->Reload();  // the progress the earlier kills left
            const char go = 1;
            [[maybe_unused]] auto written = ::write(ready[1], &go, 1);
            // The first call stores the win and the later ones are ignored because the level has
            // ended. The endless loop keeps the child from ever returning into the test, where its
            // teardown would delete the directory the parent still uses.
            for (;;) s.gm->OnLevelFinished(true);
        }
        ::close(ready[1]);
        char go = 0;
        // Blocks until the child has reloaded, so the pause is not used up by the fork. The parent
        // has closed its own write end, so a child that dies early ends the read instead of
        // hanging it.
        [[maybe_unused]] auto got = ::read(ready[0], &go, 1);  // the child is about to win
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // Opened after the child has been reaped, and as a new object, so it reads what the disk
        // holds and not the parent's old copy in memory.
        Prefs after(_dir);
        const int level = after.GetInt("Level");
        ASSERT_EQ(after.GetInt("Coins"), level * 25) << "round " << round << ": level " << level;
        ASSERT_GE(level, lastLevel) << "round " << round << ": saved progress was lost";
        lastLevel = level;
    }
    // Had every kill come before the save, level 0 with 0 coins would satisfy each round's checks
    // without testing anything.
    EXPECT_GT(lastLevel, 0) << "the child never got to save a win";
}

class LevelErrorTest : public GameManagerTest {
protected:
    // A game scene whose second main level cannot be built, with the error screen.
    GameScene BuildWithBrokenLevel() {
        // The level list ends up as main, broken, main. No template is registered for the broken
        // path, so the loader returns null for it, and stored number 1 selects it.
        GameScene s = BuildGameScene(scene(), *loader, 0, 1, 25, &log);
        {
            Scene::Build build(scene());
            GameObject& screen = scene().CreateObject("LevelError");
            // Starts hidden, so finding it active later means the manager showed it.
            screen.SetActive(false);
            GameObject& label = scene().CreateObject("Message", &screen.transform());
            errorScreen = &screen.AddComponent<game::UILevelError>();
            errorScreen->_messageText = Ref<Text>(&label.AddComponent<Text>());
            s.gm->_levelErrorScreen = Ref<game::UILevelError>(errorScreen);
        }
        s.gm->_listLevels.push_back({"levels/broken.yaml"});
        s.gm->_listLevels.push_back({MainPath(0)});
        // Must come before the Step below, whose Start makes the first attempt at the broken
        // level.
        prefs->SetInt("Level", 1);
        Step();
        return s;
    }
    game::UILevelError* errorScreen = nullptr;
};

TEST_F(LevelErrorTest, ARefusedLevelShowsWhereItIsWrongAndTheWayOn) {
    GameScene s = BuildWithBrokenLevel();
    EXPECT_EQ(s.gm->CurrentLevel(), nullptr);
    // Counts attempts rather than distinct levels: the retry of the same file below raises it to
    // 2.
    EXPECT_EQ(s.gm->RefusedLevels(), 1);
    EXPECT_EQ(s.gm->LevelError(), "levels/broken.yaml:1:1: the level cannot be created");
    ASSERT_TRUE(errorScreen->gameObject().activeSelf()) << "over the start screen";
    EXPECT_EQ(errorScreen->message(), s.gm->LevelError());
    // The error screen lies on top without being a UI state of its own, so the state stays Start.
    EXPECT_EQ(s.ui->CurrentState(), UIState::Start);

    // Retry reads the level again: still refused, still shown.
    s.gm->Init();
    Step();
    EXPECT_TRUE(errorScreen->gameObject().activeSelf());
    EXPECT_EQ(s.gm->RefusedLevels(), 2);

    // Going on skips the level without a win: no coins, no analytics event.
    s.gm->SkipLevel();
    // SkipLevel stores the next number and replaces the level itself, so no Init is needed here.
    // Number 2 is the last list entry, which names the same file as the first and therefore builds
    // "Main 0".
    Step();
    EXPECT_EQ(s.gm->LevelNum(), 2);
    EXPECT_EQ(CurrentLevelName(*s.gm), "Main 0");
    EXPECT_FALSE(errorScreen->gameObject().activeSelf());
    EXPECT_TRUE(s.gm->LevelError().empty());
    EXPECT_EQ(s.gm->Coins(), 0);
    EXPECT_TRUE(ProgressionLines().empty());
}

}  // namespace
}  // namespace tether::test
