// The level's end: the wired entry point and the loss on the player's death.
#include "game/core/Level.h"

#include "engine/core/Log.h"
#include "game/core/LoseGameComponent.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/player/Player.h"
#include "tests/game/core/GameSceneBuilder.h"

#include <gtest/gtest.h>

namespace tether::test {
namespace {

using game::HealthComponent;
using game::UIState;

// Drives a level to its end, either by calling FinishLevel directly or by killing the player, and
// checks the UI state, the saved level and the progression lines that follow. The fixture builds
// the game scene, adds a tagged player with health and steps one frame, so the health has started
// before a test body runs. Tests that need the death to count call OnLevelStarted first, because
// the level takes up the player's health only then.
class LevelTest : public GameFixture {
protected:
    LevelTest() {
        s = BuildGameScene(scene(), *loader, 2, 3);
        GameObject& player = Create("Player");
        player.SetTag("Player");
        player.AddComponent<game::Player>();
        health = &player.AddComponent<HealthComponent>();
        // Must be set before the Step below, which starts the health and turns this maximum into
        // hit points. Kill then deals 5 to a health of 1, which is lethal in one call.
        health->_maxHealth = 1;
        analytics->Initialize();
        Step();
    }
    void Kill() { health->ApplyDamage(5); }

    GameScene s;
    HealthComponent* health = nullptr;
};

TEST_F(LevelTest, FinishLevelEndsTheLevelThroughTheGameState) {
    s.gm->CurrentLevel()->FinishLevel(true);
    EXPECT_EQ(s.ui->CurrentState(), UIState::Finish);
    EXPECT_EQ(prefs->GetInt("Level"), 1);
}

TEST_F(LevelTest, DeathDuringTheActionPhaseLosesTheLevelOnce) {
    s.gm->OnLevelStarted();
    EXPECT_EQ(s.gm->CurrentLevel()->WatchedHealth(), health);
    Kill();
    EXPECT_EQ(s.ui->CurrentState(), UIState::Lose);
    EXPECT_EQ(s.screens[2]->shows, 1);
    EXPECT_EQ(prefs->GetInt("Level"), 0);
    EXPECT_EQ(prefs->GetInt("Coins"), 0);
    Kill();  // already dead: no second death
    EXPECT_EQ(s.screens[2]->shows, 1);
    EXPECT_EQ(ProgressionLines().size(), 1u);
}

TEST_F(LevelTest, DeathBeforeTheActionPhaseIsNotWatched) {
    // The hit is lethal, but no level is listening yet, so the UI stays in its start state.
    Kill();
    EXPECT_EQ(s.ui->CurrentState(), UIState::Start);
    EXPECT_EQ(s.gm->CurrentLevel()->WatchedHealth(), nullptr);
}

TEST_F(LevelTest, DeathAfterAWiredWinLeavesTheWinStanding) {
    s.gm->OnLevelStarted();
    s.gm->CurrentLevel()->FinishLevel(true);
    Kill();
    EXPECT_EQ(s.ui->CurrentState(), UIState::Finish);
    EXPECT_EQ(prefs->GetInt("Level"), 1);
    auto lines = ProgressionLines();
    // One line in total: the death after the win adds no second result.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["status"], "complete");
}

TEST_F(LevelTest, AReplacedLevelNoLongerHearsThePlayersDeath) {
    s.gm->OnLevelStarted();
    s.gm->Init();
    Step();  // the old level is gone; the new one has not seen an action phase
    EXPECT_EQ(health->OnDie.ListenerCount(), 0u);
    Kill();
    EXPECT_EQ(s.ui->CurrentState(), UIState::Start);
    EXPECT_TRUE(ProgressionLines().empty());
}

TEST_F(LevelTest, LoseGameComponentOnlyWritesToTheLog) {
    auto& lose = Create("Debug").AddComponent<game::LoseGameComponent>();
    LogCapture capture;
    lose.Apply();
    EXPECT_TRUE(capture.Contains("You lose"));
    EXPECT_EQ(s.ui->CurrentState(), UIState::Start);
}

}  // namespace
}  // namespace tether::test
