// One launch from end to end, with the wiring a level makes: the stick release throws the
// player, touching the ball while preparing starts the dash, the dashing player striking the
// ball starts the flight, and the flight's start ends the dash.
#include "game/gameplay/physics/OnCollisionComponent.h"
#include "game/gameplay/physics/OnTriggerComponent.h"
#include "game/gameplay/physics/PlayerInDashPredicate.h"
#include "game/gameplay/physics/PlayerInPrepareMode.h"
#include "tests/game/player/PlayerRig.h"

namespace tether::game {
namespace {

class LaunchTest : public test::PlayerRig {
protected:
    LaunchTest() {
        engine().project().SetLayersCollide(0, 0, true);
        GameObject& sensor = touch->gameObject();
        auto& sphere = sensor.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(0.9f);
        auto& reach = sensor.AddComponent<OnTriggerComponent>();
        reach._tag = "Ball";
        reach._predicates = {&sensor.AddComponent<PlayerInPrepareMode>()};
        reach._onEnter.AddListener(dash, [this](GameObject*) { dash->StartDash(); });

        player->gameObject().SetTag("Player");
        auto& strike = ballBody->gameObject().AddComponent<OnCollisionComponent>();
        strike._tag = "Player";
        strike._predicates = {&ballBody->gameObject().AddComponent<PlayerInDashPredicate>()};
        strike._onEnter.AddListener(fly, [this](GameObject*) { fly->StartFly(); });
        fly->_onFlyStart.AddListener(dash, [this] { dash->EndDash(); });

        health->_onBecomeInvincible.AddListener([this] { log.push_back("invincible"); });
        health->_onBecomeVulnerable.AddListener([this] { log.push_back("vulnerable"); });
        dash->_onDashStart.AddListener([this] { log.push_back("dash"); });
        fly->_onFlyStart.AddListener([this] { log.push_back("fly"); });
    }
    std::vector<std::string> log;
};

TEST_F(LaunchTest, ReleaseNearTheBallEndsWithTheBallFlyingAway) {
    StartPlay();
    log.clear();
    Hold({0, 1});
    Frame(20);  // run 2 m toward the ball
    Release();
    EXPECT_TRUE(dash->IsPreparing());
    for (int i = 0; i < 30 && !fly->IsFlying(); ++i) Frame();
    ASSERT_TRUE(fly->IsFlying());
    // The lock is held before the dash is announced; the flight's first listener ends the dash.
    EXPECT_EQ(log, (std::vector<std::string>{"invincible", "dash", "vulnerable", "fly"}));
    EXPECT_FALSE(dash->IsInDash());
    Frame();
    // Launched along the player-to-ball line, far faster than the player follows.
    EXPECT_GT(ballBody->velocity().z, 12.0f);
    EXPECT_LT(std::abs(ballBody->velocity().x), 1.0f);
    EXPECT_LT(body->velocity().z, ballBody->velocity().z);
    // Running returns once the end of the dash has waited its delay.
    Frame(15);
    EXPECT_TRUE(move->IsMovementEnabled());
}

}  // namespace
}  // namespace tether::game
