// The dash: the release that throws and prepares, the dash proper, its end, and the cooldown.
#include "tests/game/player/PlayerRig.h"

namespace tether::game {
namespace {

class PlayerDashManagerTest : public test::PlayerRig {
protected:
    void SetUp() override {
        StartPlay();
        health->_onBecomeInvincible.AddListener([this] { ++invincibleEvents; });
    }
    bool Running() const { return move->IsMovementEnabled(); }
    bool Dashing() const { return animator->GetBool(PlayerDashManager::IsDashingKey); }
    void TouchBall() { touch->HandleEnter(ballBody->gameObject()); }
    /// A push and release between two physics steps: a launch without a stick-down.
    void Throw() {
        Hold({0, 1});
        Release();
    }
    int invincibleEvents = 0;
};

TEST_F(PlayerDashManagerTest, ReleaseAwayFromTheBallThrowsPreparesThenRunsAgain) {
    ASSERT_TRUE(Running());
    Throw();
    EXPECT_TRUE(dash->IsPreparing());
    EXPECT_FALSE(dash->IsInDash());
    EXPECT_FALSE(Running());
    EXPECT_TRUE(Dashing());
    // Thrown flat toward the ball, which stands straight ahead (+z): 9 / mass 1.
    const Vec3 v = body->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 9.0f, 1e-4f);
    EXPECT_FALSE(dash->DashCooldown().IsReady(Now()));

    Frame(20);  // 0.4 s
    EXPECT_TRUE(dash->IsPreparing());
    Frame(6);  // past 0.5 s
    EXPECT_FALSE(dash->IsPreparing());
    EXPECT_TRUE(Running());
    EXPECT_TRUE(Dashing());  // a preparation that times out leaves it set
    EXPECT_EQ(invincibleEvents, 0);
    EXPECT_EQ(dashStarts, 0);
}

TEST_F(PlayerDashManagerTest, ReleaseWhileTouchingTheBallStartsTheDashInTheSameCall) {
    TouchBall();
    Throw();
    EXPECT_TRUE(dash->IsInDash());
    EXPECT_FALSE(dash->IsPreparing());
    EXPECT_TRUE(Dashing());
    EXPECT_TRUE(health->Invincible().IsLocked());
    EXPECT_EQ(invincibleEvents, 1);
    EXPECT_EQ(dashStarts, 1);
    EXPECT_FLOAT_EQ(body->drag(), 2.0f);
    EXPECT_NEAR(body->velocity().z, 9.0f, 1e-4f);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(dash->DashCooldown().IsReady(Now())) << "the cooldown runs from this release";

    // No damage is taken during the dash.
    health->ApplyDamage(1);
    EXPECT_EQ(health->CurrentHealth(), 3);

    // Ending: vulnerable at once; running, drag and the event after the delay.
    dash->EndDash();
    EXPECT_FALSE(dash->IsInDash());
    EXPECT_FALSE(Dashing());
    EXPECT_FALSE(health->Invincible().IsLocked());
    EXPECT_FALSE(Running());
    EXPECT_FLOAT_EQ(body->drag(), 2.0f);
    Frame(5);
    EXPECT_EQ(dashEnds, 0);
    Frame(6);
    EXPECT_EQ(dashEnds, 1);
    EXPECT_TRUE(Running());
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
}

TEST_F(PlayerDashManagerTest, OperationsOutsideTheirStateDoNothing) {
    dash->EndDash();  // not dashing
    EXPECT_FALSE(dash->IsInDash());
    EXPECT_FALSE(Dashing());
    EXPECT_EQ(dashEnds, 0);

    dash->StartDash();
    dash->StartDash();  // already dashing
    EXPECT_EQ(dashStarts, 1);
    EXPECT_EQ(health->Invincible().HolderCount(), 1u);

    dash->_endDashDelay = 0.0f;
    dash->EndDash();  // no delay: everything returns inside the call
    EXPECT_EQ(dashEnds, 1);
    EXPECT_TRUE(Running());
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
}

TEST_F(PlayerDashManagerTest, StopPreparationReturnsToRunning) {
    Throw();
    ASSERT_TRUE(dash->IsPreparing());
    dash->StopPreparation();
    EXPECT_FALSE(dash->IsPreparing());
    EXPECT_TRUE(Running());
    // A reached ball during a preparation is the level's StartDash call.
    Hold({1, 0});
    Frame(40);
    Release();
    dash->StartDash();
    EXPECT_TRUE(dash->IsInDash());
    EXPECT_FALSE(dash->IsPreparing());
}

TEST_F(PlayerDashManagerTest, ReleaseDuringCooldownOrDashIsRefusedWholly) {
    Throw();
    const Cooldown before = dash->DashCooldown();
    dash->StopPreparation();
    arrow->Grow();  // the arrow stands out when the refused release comes
    Frame(12);
    const float out = arrow->GetComponent<SpriteRenderer>()->size().x;
    body->SetVelocity({1, 0, 0});
    Hold({1, 0});
    Frame();
    Release();  // cooldown still running
    EXPECT_FALSE(dash->IsPreparing());
    EXPECT_EQ(dash->DashCooldown()._timesUp, before._timesUp);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);  // no throw: running set it along +x
    Frame(2);
    EXPECT_FALSE(arrow->IsAnimating()) << "no shrink";
    EXPECT_FLOAT_EQ(arrow->GetComponent<SpriteRenderer>()->size().x, out);

    Frame(40);  // cooldown over
    dash->StartDash();
    Throw();  // in the dash
    EXPECT_TRUE(dash->IsInDash());
    EXPECT_TRUE(dash->DashCooldown().IsReady(Now()));
}

TEST_F(PlayerDashManagerTest, StickDownDuringCooldownGrowsTheArrowWhenItEnds) {
    Throw();
    dash->StopPreparation();
    const float rest = arrow->GetComponent<SpriteRenderer>()->size().x;
    Hold({1, 0});
    Frame();    // the push arrives in the physics step, the cooldown still runs
    Release();  // refused, and the grow keeps waiting
    Frame(25);  // 0.5 s after the first release: the throw's shrink is over
    EXPECT_FALSE(arrow->IsAnimating());
    Frame(6);
    EXPECT_TRUE(arrow->IsAnimating());
    Frame(3);
    EXPECT_GT(arrow->GetComponent<SpriteRenderer>()->size().x, rest);
}

TEST_F(PlayerDashManagerTest, ReleaseShrinksTheArrowThatThePushGrew) {
    Hold({1, 0});
    Frame(4);
    const float grown = arrow->GetComponent<SpriteRenderer>()->size().x;
    EXPECT_GT(grown, 1.0f);
    Throw();
    Frame(3);
    EXPECT_LT(arrow->GetComponent<SpriteRenderer>()->size().x, grown);
}

TEST_F(PlayerDashManagerTest, StatesFollowOneAnotherAsTheTableSays) {
    struct Row {
        const char* step;
        std::function<void()> act;
        bool preparing, inDash, running;
        float drag;
    };
    const Row rows[] = {
        {"idle", [] {}, false, false, true, 0.5f},
        {"release far from the ball", [&] { Throw(); }, true, false, false, 0.5f},
        {"reach the ball", [&] { dash->StartDash(); }, false, true, false, 2.0f},
        {"end the dash", [&] { dash->EndDash(); }, false, false, false, 2.0f},
        // Ending: a release with the cooldown over starts a new preparation...
        {"wait out the cooldown",
         [&] {
             Frame(5);
             dash->_dashCooldown.Prepare();
         },
         false, false, false, 2.0f},
        {"release while ending", [&] { Throw(); }, true, false, false, 2.0f},
        // ...and the earlier end still gives running and the drag back when its delay is over.
        {"the end's delay passes", [&] { Frame(6); }, true, false, true, 0.5f},
        {"the preparation times out", [&] { Frame(20); }, false, false, true, 0.5f},
    };
    for (const Row& r : rows) {
        r.act();
        EXPECT_EQ(dash->IsPreparing(), r.preparing) << r.step;
        EXPECT_EQ(dash->IsInDash(), r.inDash) << r.step;
        EXPECT_EQ(Running(), r.running) << r.step;
        EXPECT_FLOAT_EQ(body->drag(), r.drag) << r.step;
    }
    EXPECT_EQ(dashStarts, 1);
    EXPECT_EQ(dashEnds, 1);
}

}  // namespace
}  // namespace tether::game
