// The range boss's level played headless through the shipped content, by touches only: a
// player who stands still is shot down, and a fight that throws the ball at the boss whenever
// its shield is down wins.
#include "app/Host.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/InputSystem.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/creatures/RangeBoss.h"
#include "game/gameplay/player/BallFlyManager.h"
#include "game/gameplay/player/Player.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <string>

namespace tether::app {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kLevel = "levels/main_10.yaml";

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// The stored level number that plays `file`, from the shipped game scene; -1 when unlisted.
int LevelNumberOf(const std::string& file) {
    const char* content = std::getenv("TETHER_CONTENT");
    const YAML::Node scene =
        YAML::LoadFile(std::string(content ? content : "content") + "/scenes/game.yaml");
    for (const YAML::Node& object : scene["objects"])
        for (const YAML::Node& c : object["components"])
            if (c["type"].as<std::string>("") == "GameManager") {
                int n = 0;
                for (const char* list : {"_listTutorials", "_listLevels"})
                    for (const YAML::Node& level : c[list]) {
                        if (level.as<std::string>() == file) return n;
                        ++n;
                    }
            }
    return -1;
}

class RangeBossRunTest : public HeadlessGameTest {
protected:
    RangeBossRunTest() : HeadlessGameTest("rangeboss") {}

    /// Presses the button at `path` once it is up; false if it never comes.
    bool Press(const char* path) {
        for (int i = 0; i < 120; ++i) {
            host.engine->Frame(kDt);
            GameObject* b = host.engine->scene().FindByPath(path);
            if (b && b->activeInHierarchy() && Input().InjectClick(*b)) {
                host.engine->Frame(kDt);
                return true;
            }
        }
        return false;
    }
    /// Starts the game scene at the boss's level and presses PLAY.
    void Play() {
        const int level = LevelNumberOf(kLevel);
        ASSERT_GE(level, 0) << kLevel << " is not in the game scene's lists";
        Prefs(dir).SetInt("Level", level);
        host.options.scene = "game";
        host.options.seed = 1;
        ASSERT_TRUE(SetupHost(host) && StartFirstScene(host));
        for (int i = 0; i < 30; ++i) host.engine->Frame(kDt);
        GameObject* start = host.engine->scene().FindByPath("/UI/Start/StartButton");
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(Input().InjectClick(*start));
        host.engine->Frame(kDt);
        boss = Ref<game::RangeBoss>(host.engine->scene().FindObjectOfType<game::RangeBoss>());
        ASSERT_TRUE(boss);
        ASSERT_EQ(State(), game::UIState::ActionPhase);
    }
    InputSystem& Input() { return *InputSystem::Of(*host.engine); }
    std::optional<game::UIState> State() const {
        game::UIManager* ui = game::UIManager::Instance();
        return ui ? ui->CurrentState() : std::nullopt;
    }
    bool Over() const { return State() == game::UIState::Lose || State() == game::UIState::Finish; }
    double Now() const { return host.engine->time().time; }

    /// The boss of the try under way; it goes once its death has played out.
    Ref<game::RangeBoss> boss;
};

TEST_F(RangeBossRunTest, APlayerWhoStandsStillIsShotDown) {
    Play();
    const double started = Now();
    while (!Over() && Now() - started < 60.0) host.engine->Frame(kDt);
    EXPECT_EQ(State(), game::UIState::Lose);
    ASSERT_TRUE(boss);
    game::HealthComponent* health = boss->GetComponent<game::HealthComponent>();
    EXPECT_EQ(health->CurrentHealth(), health->MaxHealth()) << "nobody threw at the boss";
}

// The fight: walk round the ball until it stands between the player and the boss, wait there
// while the boss shoots behind its shield (the ball takes its shots), and let go as soon as
// the shield drops; then let the flight settle and start over. A lost try is retried, as a
// person would; this simple a player may need a third.
TEST_F(RangeBossRunTest, AFightThatThrowsWheneverTheShieldIsDownWins) {
    Play();
    Ref<game::BallFlyManager> ball(host.engine->scene().FindObjectOfType<game::BallFlyManager>());
    ASSERT_TRUE(ball);
    int bossHealth = boss->GetComponent<game::HealthComponent>()->CurrentHealth();
    enum class Step { Line, Wait, Settle } step = Step::Line;
    double since = Now();
    int throws = 0, tries = 1;
    const double started = Now();
    while (State() != game::UIState::Finish && Now() - started < 200.0) {
        if (State() == game::UIState::Lose) {
            if (tries == 3) break;
            ++tries;
            Input().InjectStickRelease();
            ASSERT_TRUE(Press("/UI/Lose/Card/RetryButton"));
            ASSERT_TRUE(Press("/UI/Start/StartButton"));
            boss = Ref<game::RangeBoss>(host.engine->scene().FindObjectOfType<game::RangeBoss>());
            ball = Ref<game::BallFlyManager>(
                host.engine->scene().FindObjectOfType<game::BallFlyManager>());
            ASSERT_TRUE(boss && ball);
            step = Step::Line;
            since = Now();
            continue;
        }
        game::Player* player = game::Player::Instance();
        if (!player || !boss || !ball) {  // the boss's pop, before the win screen
            host.engine->Frame(kDt);
            continue;
        }
        game::HealthComponent* health = boss->GetComponent<game::HealthComponent>();
        bossHealth = health->CurrentHealth();
        const Vec3 me = Flat(player->transform().position());
        const Vec3 at = Flat(ball->transform().position());
        const Vec3 toBoss = Flat(boss->transform().position()) - at;
        Vec3 u = glm::length(toBoss) > 1e-3f ? glm::normalize(toBoss) : Vec3(0, 0, 1);
        // A ball by the border, with no room behind it, is first played back into the field.
        const auto inField = [](const Vec3& p) {
            return std::abs(p.x) < 11.0f && p.z > -5.0f && p.z < 33.0f;
        };
        const bool atBoss = inField(at - u * 2.5f);
        if (!atBoss) u = glm::normalize(Vec3(0, 0, 14) - at);
        const Vec3 spot = at - u * 2.5f;
        const bool shielded = health->Invincible().IsLocked();
        switch (step) {
            case Step::Line: {
                // Round the ball, not through it: by a point beside it first.
                Vec3 goal = spot;
                const Vec3 fromBall = me - at;
                if (glm::dot(fromBall, u) > -1.0f) {
                    const Vec3 side(-u.z, 0.0f, u.x);
                    goal = at + (glm::dot(fromBall, side) >= 0.0f ? side : -side) * 2.5f - u * 1.0f;
                }
                const Vec3 way = goal - me;
                if (goal == spot && glm::length(way) < 0.35f) {
                    step = Step::Wait;
                    since = Now();
                    break;
                }
                // A ball against a wall has no spot behind it: a throw from here frees it.
                if (Now() - since > 3.0) {
                    Input().InjectStickRelease();
                    ++throws;
                    step = Step::Settle;
                    since = Now();
                    break;
                }
                const float amount = std::clamp(glm::length(way), 0.3f, 1.0f);
                const Vec3 d = glm::normalize(way) * amount;
                Input().InjectStick({d.x, d.z});
                break;
            }
            case Step::Wait:
                // A light pull away from the ball, held until the shield drops.
                Input().InjectStick({-u.x * 0.2f, -u.z * 0.2f});
                if (!atBoss || !shielded || Now() - since > 7.0) {
                    Input().InjectStickRelease();
                    ++throws;
                    step = Step::Settle;
                    since = Now();
                }
                break;
            case Step::Settle: {
                const float speed = glm::length(Flat(ball->GetComponent<Rigidbody>()->velocity()));
                if (Now() - since > 1.0 && (speed < 0.3f || Now() - since > 3.0)) {
                    step = Step::Line;
                    since = Now();
                }
                break;
            }
        }
        host.engine->Frame(kDt);
    }
    EXPECT_EQ(State(), game::UIState::Finish)
        << "after " << Now() - started << " s, " << tries << " tries and " << throws
        << " throws the boss had " << bossHealth << " hit points left";
    EXPECT_LE(bossHealth, 0);
}

}  // namespace
}  // namespace tether::app
