// Running with the stick, stick notifications, and the leash around the ball.
#include "tests/game/player/PlayerRig.h"

namespace tether::game {
namespace {

// Drives the player with the rig's Hold and Release, advances frames, and checks the body's
// velocity, the running flag and the stickDowns and stickUps counts. Running needs StartPlay
// first; before it the stick is heard but moves nothing. The last two tests place the player by
// hand instead and check where a frame of zero length puts it relative to the ball.
class MoveComponentTest : public test::PlayerRig {
protected:
    // With no drag, a velocity set in a frame is not damped before a test compares it.
    MoveComponentTest() : PlayerRig(false) { body->SetDrag(0.0f); }
};

TEST_F(MoveComponentTest, BeforeTheActionPhaseTheStickMovesNothingButReleasesAreHeard) {
    EXPECT_FALSE(move->IsListeningToStick());
    body->SetVelocity({0, 0, 2});  // drifting when the level starts: stopped once controls are found
    Hold({1, 0});
    EXPECT_FALSE(move->IsMoving());  // the controls are not found yet
    Frame(3);
    EXPECT_TRUE(move->IsListeningToStick());
    EXPECT_TRUE(move->IsMoving());
    // Set by hand to the value a standing player would not have, so that a write by the component
    // would show.
    animator->SetBool(MoveComponent::IsRunningKey, true);
    Frame(5);
    EXPECT_EQ(stickDowns, 0);
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    EXPECT_EQ(player->transform().position(), playerStart);
    EXPECT_TRUE(animator->GetBool(MoveComponent::IsRunningKey));  // untouched
    Release();
    EXPECT_EQ(stickUps, 1);
}

TEST_F(MoveComponentTest, StickGivesVelocityAndOneStickDownPerPush) {
    StartPlay();
    Hold({0.6f, -0.8f});
    Frame();
    EXPECT_EQ(stickDowns, 1);
    const Vec3 v = body->velocity();
    // Stick x drives world x and stick y drives world z at a speed of 5: (0.6, -0.8) becomes (3,
    // 0, -4).
    EXPECT_NEAR(v.x, 3.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, -4.0f, 1e-4f);
    EXPECT_TRUE(animator->GetBool(MoveComponent::IsRunningKey));
    Frame(10);
    EXPECT_EQ(stickDowns, 1);

    Release();
    // The release is reported at once, before a frame runs; the velocity and the running flag
    // follow in the next one.
    EXPECT_EQ(stickUps, 1);
    Frame();
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    EXPECT_FALSE(animator->GetBool(MoveComponent::IsRunningKey));

    Hold({0, 1});
    Frame();
    EXPECT_EQ(stickDowns, 2);
}

TEST_F(MoveComponentTest, DisabledRunningIgnoresTheStickAndReEnablingWhileHeldPushesAgain) {
    StartPlay();
    Hold({1, 0});
    Frame();
    EXPECT_EQ(stickDowns, 1);
    move->SetMovementEnabled(false);
    // Across the held stick's direction, so running that was still active would show as a change
    // in z.
    body->SetVelocity({0, 0, 2});
    Frame(3);
    EXPECT_NEAR(body->velocity().z, 2.0f, 0.1f);  // physics keeps what it has (less drag)
    EXPECT_EQ(stickDowns, 1);
    move->SetMovementEnabled(true);
    Frame();
    // Disabling ends the push, so the same unbroken hold counts as a new one.
    EXPECT_EQ(stickDowns, 2);
    EXPECT_NEAR(body->velocity().x, 5.0f, 1e-4f);
}

// A push is noticed only by a step, a release by the input itself, so a touch that is over before
// the step gives just the second.
TEST_F(MoveComponentTest, TouchBetweenTwoStepsRaisesStickUpWithoutStickDown) {
    StartPlay();
    Hold({1, 0});
    Release();
    Frame();
    EXPECT_EQ(stickUps, 1);
    EXPECT_EQ(stickDowns, 0);
}

TEST_F(MoveComponentTest, TheDeathOfItsHealthPlaysTheDeathAnimation) {
    StartPlay();
    health->ApplyDamage(2);
    EXPECT_FALSE(animator->GetBool(Player::IsDead));
    // No frame runs between the damage and the check: the flag is set within the call that uses up
    // the health.
    health->ApplyDamage(1);
    EXPECT_TRUE(animator->GetBool(Player::IsDead));
}

// Distance is measured over the ground only: (-9, 7, 12) is 15 away, so x and z shrink by 10 / 15
// to -6 and 8, and y stays 7.
TEST_F(MoveComponentTest, LeashPutsTheCharacterBackOnItsCircleAtItsOwnHeight) {
    struct Case {
        Vec3 player;
        Vec3 expected;
    };
    // The ball stands at (0, 0.5, 0); the leash is 10.
    const Case cases[] = {
        {{12, 3, 0}, {10, 3, 0}},
        {{10, 0.5f, 0}, {10, 0.5f, 0}},
        {{0, 0.5f, -9.5f}, {0, 0.5f, -9.5f}},
        {{-9, 7, 12}, {-6, 7, 8}},
    };
    move->_maxDistanceToBall = 10.0f;
    StartPlay();
    for (const Case& c : cases) {
        player->transform().SetPosition(c.player);
        body->SetVelocity({1, 2, 3});
        Step(1, 0.0f);  // a frame without a physics step: only the leash acts
        const Vec3 p = player->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
        EXPECT_EQ(body->velocity(), Vec3(1, 2, 3));  // its velocity is not changed
    }
}


TEST_F(MoveComponentTest, APlayerPushedOutUnderTheGroundComesBackOnTopOfTheBall) {
    struct Case {
        const char* name;
        Vec3 player;
        Vec3 expected;
    };
    // The ball stands at (0, 0.5, 0); the leash is 10, the drop allowed 1.5.
    const Case cases[] = {
        {"level with the ball", {3, 0.55f, 0}, {3, 0.55f, 0}},
        {"just within the drop", {3, -0.9f, 0}, {3, -0.9f, 0}},
        {"below it", {3, -1.1f, 4}, {0, 2.0f, 0}},
        {"far below and beyond the leash", {30, -40, 0}, {0, 2.0f, 0}},
    };
    move->_maxDistanceToBall = 10.0f;
    // The limit lies at 0.5 - 1.5 = -1, so -0.9 stays and -1.1 is set down at y = 2. The drop wins
    // over the leash: (30, -40, 0) goes above the ball, not to the circle at x = 10.
    move->_maxDropBelowBall = 1.5f;
    StartPlay();
    for (const Case& c : cases) {
        player->transform().SetPosition(c.player);
        body->SetVelocity({1, -20, 3});
        Step(1, 0.0f);
        const Vec3 p = player->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.name;
        // Only the rows that are set down expect a height of 2, so it tells them apart; they also
        // lose their velocity, which would otherwise drive them down again.
        const bool setDown = c.expected.y == 2.0f;
        EXPECT_EQ(body->velocity(), setDown ? Vec3(0.0f) : Vec3(1, -20, 3)) << c.name;
    }
}

}  // namespace
}  // namespace tether::game
