// The main levels played headless through the whole game: each is a fight that is won when
// its roster is emptied and lost when the player's health runs out.
#include "tests/content/ContentDir.h"

#include "app/Host.h"
#include "app/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/gameplay/creatures/EnemiesContainer.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/player/BallFlyManager.h"
#include "game/gameplay/player/Player.h"
#include "game/gameplay/player/PlayerDashManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIState.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tether::test {
namespace {

constexpr int kFirstMainLevel = 3;  // after the three tutorials
// The stored level numbers of the main levels that are fights.
constexpr int kFightLevels[] = {kFirstMainLevel, kFirstMainLevel + 1, kFirstMainLevel + 2,
                                kFirstMainLevel + 3};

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

    /// The living roster enemy nearest to `from`, among those that have seen the player when
    /// any has; null when the roster is empty.
    const game::AbstractSimpleEnemy* NearestEnemy(const Vec3& from) const {
        const game::AbstractSimpleEnemy* best = nullptr;
        float bestDistance = 0.0f;
        bool anyActive = false;
        if (auto* roster = game::EnemiesContainer::Instance())
            for (const auto& ref : roster->Enemies()) anyActive |= ref && ref->IsEnemyActive();
        if (auto* roster = game::EnemiesContainer::Instance())
            for (const auto& ref : roster->Enemies()) {
                const game::AbstractSimpleEnemy* e = ref.Get();
                if (!e || (anyActive && !e->IsEnemyActive())) continue;
                const float d = glm::length(e->transform().position() - from);
                if (!best || d < bestDistance) best = e, bestDistance = d;
            }
        return best;
    }
    /// Holds the stick at `stick` for the coming frame, or lets it go.
    void Input(Vec2 stick, bool release) {
        const int coming = _host.engine->time().frameCount + 1;
        std::string line;
        if (release)
            line = "- {frame: " + std::to_string(coming) + ", release: true}\n";
        else if (stick != Vec2(0.0f))
            line = "- {frame: " + std::to_string(coming) + ", stick: [" +
                   std::to_string(std::clamp(stick.x, -1.0f, 1.0f)) + ", " +
                   std::to_string(std::clamp(stick.y, -1.0f, 1.0f)) + "]}\n";
        if (line.empty()) return;
        std::vector<std::string> errors;
        if (auto one = app::InputScript::Parse(line, "bot.yaml", errors))
            one->BeforeFrame(*_host.engine);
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
    player->Health()->OnDamage.AddListener([&] { hits.push_back(_frame); });
    for (_frame = 0; _frame < 600 && Screen() == "ActionPhase"; ++_frame) Play(1);
    EXPECT_EQ(Screen(), "Lose");
    ASSERT_EQ(hits.size(), 3u);
    // Two seconds of on-screen time apart; the camera's moves may take the shooter off the
    // screen for a moment, which the shot timer does not count.
    EXPECT_GE(hits[1] - hits[0], 118);
    EXPECT_LE(hits[1] - hits[0], 160);
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), kFirstMainLevel + 3);
}

// The first main level's pack comes for a player who never moves, and kills it.
TEST_F(FightLevelsTest, APlayerWhoNeverMovesIsKilledByTheFirstPack) {
    ASSERT_TRUE(StartGame(kFirstMainLevel, "- {frame: 10, click: /UI/Start/StartButton}\n"));
    int frames = 0;
    while (frames < 1800 && Screen() != "Lose") {
        Play(1);
        ++frames;
    }
    EXPECT_EQ(Screen(), "Lose");
    EXPECT_LT(frames, 1200) << "within 20 s";
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), kFirstMainLevel) << "the level stays";
    EXPECT_EQ(LiveEnemies(), 7) << "nobody was hurt but the player";
}

// A crowd bigger than the ring round the player queues for places instead of piling in: while
// the player is shielded for eight seconds, fifteen more chasers beside the first pack gather
// round it, never more at striking reach than the ring holds. Unshielded, the player who never
// moves is killed by them as surely as by the first pack alone.
TEST_F(FightLevelsTest, APlayerWhoNeverMovesIsKilledByACrowdThatQueues) {
    ASSERT_TRUE(StartGame(kFirstMainLevel, "- {frame: 10, click: /UI/Start/StartButton}\n"));
    Play(5);
    GameObject* enemies = _host.engine->scene().FindByPath("/Main1/Enemies");
    ASSERT_NE(enemies, nullptr);
    std::vector<Transform*> crowd;
    for (int i = 0; i < 15; ++i) {
        const Vec3 at(-3.5f + 1.0f * static_cast<float>(i % 8), 0.0f, 12.5f + 1.2f * (i / 8));
        GameObject* chaser = _host.engine->loader()->Instantiate(
            "templates/melee_enemy.yaml", at, math::FromEulerDegrees({0, 180, 0}),
            &enemies->transform());
        ASSERT_NE(chaser, nullptr);
        crowd.push_back(&chaser->transform());
    }
    for (const char* name : {"FrontLeft", "FrontMiddle", "FrontRight"})
        crowd.push_back(&_host.engine->scene().FindByPath(std::string("/Main1/Enemies/") + name)
                             ->transform());
    game::Player* player = game::Player::Instance();
    ASSERT_NE(player, nullptr);
    const auto atReach = [&] {
        const Vec3 p = player->transform().position();
        int n = 0;
        for (const Transform* t : crowd)
            n += std::hypot(t->position().x - p.x, t->position().z - p.z) < 1.0f ? 1 : 0;
        return n;
    };

    int shield = 0;
    player->Health()->Invincible().Retain(&shield);
    int most = 0;
    int lastSeconds = 0;  // chasers at reach, summed over the last four seconds' frames
    for (int f = 0; f < 60 * 12; ++f) {
        Play(1);
        most = std::max(most, atReach());
        if (f >= 60 * 8) lastSeconds += atReach();
    }
    EXPECT_LE(most, 7) << "chasers at striking reach of the player";
    EXPECT_GE(lastSeconds, 4 * 60 * 4) << "four or more strike on average once gathered";
    ASSERT_EQ(Screen(), "ActionPhase");

    // Three hit points and a second's grace after each hit: lost within a few seconds of the
    // shield dropping, about as fast as a crowd that piles in (three seconds).
    player->Health()->Invincible().Release(&shield);
    int frames = 0;
    while (frames < 600 && Screen() != "Lose") {
        Play(1);
        ++frames;
    }
    EXPECT_EQ(Screen(), "Lose");
    EXPECT_LT(frames, 240) << "within 4 s";
}

// A run played through the stick alone, as a person plays: whenever the ball lies still, step
// to the far side of it from the nearest enemy and let go, so the ball (bent by the aim
// assist) and the player after it cut through the pack. It empties the first main level
// within three tries (a try lost is retried from the lose screen, as a person would).
TEST_F(FightLevelsTest, LaunchingIntoThePacksWinsTheFirstMainLevel) {
    ASSERT_TRUE(StartGame(kFirstMainLevel, "- {frame: 10, click: /UI/Start/StartButton}\n"));
    Play(20);
    int tries = 1;
    for (; tries <= 3; ++tries) {
        if (tries > 1) {
            // From the lose screen: again, and PLAY once the start screen shows.
            ASSERT_EQ(Screen(), "Lose");
            game::UIManager::Instance()->OnEndScreenBtnClick(false);
            for (int f = 0; f < 600 && Screen() != "Start"; ++f) Play(1);
            ASSERT_EQ(Screen(), "Start");
            Play(60);  // a person takes a moment to press PLAY
            game::UIManager::Instance()->OnStartGameClick();
            Play(20);
        }
        game::Player* player = game::Player::Instance();
        auto* fly = _host.engine->scene().FindObjectOfType<game::BallFlyManager>();
        auto* dash = game::PlayerDashManager::Instance();
        ASSERT_TRUE(player && fly && dash);
        int held = 0;
        int frames = 0;
        while (frames < 60 * 90 && Screen() == "ActionPhase") {
            const Vec3 ball = fly->transform().position();
            const Vec3 me = player->transform().position();
            Vec2 stick(0.0f);
            bool release = false;
            const bool resting = !fly->IsFlying() && !dash->IsInDash() && !dash->IsPreparing();
            const game::AbstractSimpleEnemy* target = NearestEnemy(ball);
            // Wait for the pack to come close and bunch up, then strike through it.
            const bool inReach = target && glm::length(target->transform().position() - ball) < 6.0f;
            if (target && resting && (inReach || !target->IsEnemyActive())) {
                // Stand 3 m behind the ball on the line from the enemy through it.
                const Vec3 toEnemy =
                    math::Normalized(Vec3(target->transform().position().x - ball.x, 0.0f,
                                          target->transform().position().z - ball.z));
                const Vec3 spot = ball - toEnemy * 3.0f;
                const Vec3 way(spot.x - me.x, 0.0f, spot.z - me.z);
                if (glm::length(way) > 0.5f && held < 50) {
                    const Vec3 d = math::Normalized(way);
                    stick = {d.x, d.z};
                    ++held;
                } else if (held > 0) {
                    release = true;
                    held = 0;
                }
            }
            Input(stick, release);
            Play(1);
            ++frames;
        }
        Play(60);
        if (Screen() != "Lose") break;
    }
    EXPECT_LE(tries, 3) << "lost three tries in a row";
    EXPECT_EQ(LiveEnemies(), 0);
    EXPECT_EQ(Screen(), "Finish");
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), kFirstMainLevel + 1);
}

// The level of two gates: each lever sinks its own gate and leaves the other standing, in
// either order. The ball is rolled into each lever as a throw would bring it.
TEST_F(FightLevelsTest, EachLeverOfTheTwoGatesLevelSinksOnlyItsOwnGate) {
    // Its stored level number: after the tutorials, at its place in the main levels.
    ASSERT_TRUE(StartGame(0, ""));
    const game::GameManager* gm = game::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    int level = -1;
    for (std::size_t i = 0; i < gm->_listLevels.size(); ++i)
        if (gm->_listLevels[i].path == "levels/main_9.yaml")
            level = static_cast<int>(gm->_listTutorials.size() + i);
    ASSERT_GE(level, 0) << "the game scene lists levels/main_9.yaml";
    _host.engine.reset();
    _host = {};

    ASSERT_TRUE(StartGame(level, "- {frame: 10, click: /UI/Start/StartButton}\n"));
    Play(20);
    Scene& scene = _host.engine->scene();
    GameObject* ball = scene.FindByPath("/Main9/PlayerRig/Ball");
    GameObject* first = scene.FindByPath("/Main9/FirstGate");
    GameObject* second = scene.FindByPath("/Main9/SecondGate");
    ASSERT_TRUE(ball && first && second);
    auto* body = ball->GetComponent<Rigidbody>();
    const auto roll = [&](const char* lever, Vec3 from) {
        GameObject* l = scene.FindByPath(std::string("/Main9/") + lever);
        ASSERT_NE(l, nullptr);
        const Vec3 at = l->transform().position();
        body->SetPosition({from.x, 0.5f, from.z});
        body->SetVelocity(math::Normalized(Vec3(at.x - from.x, 0.0f, at.z - from.z)) * 8.0f);
        Play(75);  // the strike, and the gate's 0.8 s on its way down
    };

    // The second lever first, from its own yard: only the second gate goes down.
    roll("SecondLever", {1.0f, 0.0f, 16.5f});
    EXPECT_LT(second->transform().position().y, -0.5f) << "the second gate sank";
    EXPECT_FLOAT_EQ(first->transform().position().y, 1.0f) << "the first gate still stands";

    roll("FirstLever", {-5.5f, 0.0f, 3.0f});
    EXPECT_LT(first->transform().position().y, -0.5f) << "the first gate sank";
    EXPECT_LT(second->transform().position().y, -0.5f) << "the second gate stays down";
}

}  // namespace
}  // namespace tether::test
