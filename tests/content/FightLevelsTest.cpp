// The main levels played headless through the whole game: each is a fight that is won when
// its roster is emptied and lost when the player's health runs out.
#include "tests/content/ContentDir.h"

#include "app/Host.h"
#include "app/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/gameplay/creatures/EnemiesContainer.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/player/Player.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIState.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace tether::test {
namespace {

constexpr int kFirstMainLevel = 3;  // after the three tutorials
// The stored level numbers of the main levels that are fights.
constexpr int kFightLevels[] = {kFirstMainLevel + 3};

class FightLevelsTest : public ::testing::Test {
protected:
    FightLevelsTest()
        : _dir(std::filesystem::temp_directory_path() /
               ("tether_fight_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~FightLevelsTest() override {
        _host.engine.reset();  // the scene goes before the services it uses
        std::filesystem::remove_all(_dir);
    }

    /// Starts the game scene headless with the stored level `level` and `script` as input.
    bool StartGame(int level, const std::string& script) {
        Prefs(_dir).SetInt("Level", level);
        _host.contentDir = ContentDir();
        _host.options.headless = true;
        _host.options.scene = "game";
        _host.options.prefs = _dir.string();
        std::vector<std::string> errors;
        auto parsed = app::InputScript::Parse(script, "fight.yaml", errors);
        if (!parsed) {
            ADD_FAILURE() << errors.front();
            return false;
        }
        _script = std::move(*parsed);
        return SetupHost(_host) && StartFirstScene(_host);
    }
    /// Plays `frames` frames (1/60 s each).
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            _script.BeforeFrame(*_host.engine);
            _host.engine->Frame(1.0f / 60.0f);
        }
    }
    std::string Screen() const {
        auto state = game::UIManager::Instance()->CurrentState();
        return state ? game::UIStateName(*state) : "";
    }
    int LiveEnemies() const {
        int n = 0;
        if (auto* roster = game::EnemiesContainer::Instance())
            for (const auto& e : roster->Enemies()) n += e ? 1 : 0;
        return n;
    }

    std::filesystem::path _dir;
    app::Host _host;
    app::InputScript _script;
    int _frame = 0;
};

// Every enemy of a main level is in its roster, and emptying the roster wins the level: the
// win screen comes once the last one has popped, and the next level is stored.
TEST_F(FightLevelsTest, EmptyingTheRosterWinsEveryMainLevel) {
    for (int level : kFightLevels) {
        SCOPED_TRACE("main level " + std::to_string(level - kFirstMainLevel + 1));
        ASSERT_TRUE(StartGame(level, "- {frame: 10, click: /UI/Start/StartButton}\n"));
        Play(20);
        auto* roster = game::EnemiesContainer::Instance();
        ASSERT_NE(roster, nullptr);
        const auto enemies = roster->Enemies();
        ASSERT_GE(enemies.size(), 3u);
        EXPECT_EQ(enemies.size(),
                  _host.engine->scene().FindObjectsOfType<game::AbstractSimpleEnemy>().size());
        for (const auto& e : enemies) {
            ASSERT_TRUE(e);
            e->GetComponent<game::HealthComponent>()->ApplyDamage(1);
        }
        EXPECT_EQ(Screen(), "ActionPhase");
        Play(60);
        EXPECT_EQ(LiveEnemies(), 0) << "every enemy pops and is gone";
        EXPECT_EQ(Screen(), "Finish");
        EXPECT_EQ(game::GameManager::Instance()->LevelNum(), level + 1);
        _host.engine.reset();
        _host = {};
    }
}

// Standing in a shooter's sight is deadly: a shot every two seconds, one hit point each, and
// the third hit loses the level.
TEST_F(FightLevelsTest, APlayerWhoStaysInAShootersSightIsShotDown) {
    ASSERT_TRUE(StartGame(kFirstMainLevel + 3, "- {frame: 10, click: /UI/Start/StartButton}\n"));
    Play(20);
    game::Player* player = game::Player::Instance();
    ASSERT_NE(player, nullptr);
    // Past the first shooter's cover, 3.5 m beyond the shooter: both in the camera's view.
    GameObject* ball = _host.engine->scene().FindByPath("/Main4/PlayerRig/Ball");
    ASSERT_NE(ball, nullptr);
    player->GetComponent<Rigidbody>()->SetPosition({-6, 0.55f, 15});
    ball->GetComponent<Rigidbody>()->SetPosition({-6, 0.5f, 17});
    std::vector<int> hits;
    player->Health()->OnDamage.AddListener(this, [&] { hits.push_back(_frame); });
    for (_frame = 0; _frame < 600 && Screen() == "ActionPhase"; ++_frame) Play(1);
    EXPECT_EQ(Screen(), "Lose");
    ASSERT_EQ(hits.size(), 3u);
    // Two seconds of on-screen time apart; the camera's moves may take the shooter off the
    // screen for a moment, which the shot timer does not count.
    EXPECT_GE(hits[1] - hits[0], 118);
    EXPECT_LE(hits[1] - hits[0], 160);
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), kFirstMainLevel + 3);
}

}  // namespace
}  // namespace tether::test
