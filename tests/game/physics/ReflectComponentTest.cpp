// The ball's rebound: mirrored velocity with loss, a bounded random turn, always horizontal,
// and the two hit reports; nothing at all when the ray toward the obstacle finds no surface.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/gameplay/physics/ReflectComponent.h"
#include "tests/game/mechanisms/PhysicsScene.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace tether::game {
namespace {

using test::CallOp;
using test::FieldOf;

// Drives ReflectComponent through two entry points, Reflect for a strike and ReflectOffTouching
// for a launch from rest, and reads the result back from a Rigidbody. A strike mirrors the
// velocity held by the FixedPreviousVelocity on the ball, while a launch turns the velocity the
// body has at the call. The constructor places the ball between a floor and a wall, wires both
// events into hits and obstacles, and runs one step before a test body starts. Those lists grow
// for the whole test, so a case that counts its own reports has to clear them first.
class ReflectComponentTest : public test::PhysicsScene {
protected:
    ReflectComponentTest() {
        ball = &Create("Ball");
        ball->transform().SetPosition({0, 1, 0});
        ball->AddComponent<SphereCollider>().SetRadius(0.5f);
        ballBody = &ball->AddComponent<Rigidbody>();
        // Without gravity the ball keeps its height of 1 over a step, so it faces the wall's side
        // and stays clear of the floor.
        ballBody->SetUseGravity(false);
        previous = &ball->AddComponent<test::FixedPreviousVelocity>();
        reflect = &ball->AddComponent<ReflectComponent>();
        FieldOf<RaycastHitEvent>(*reflect, "_hitPositionOnReflection")
            .AddListener([this](RaycastHit hit) { hits.push_back(hit); });
        FieldOf<GoEvent>(*reflect, "_hitGoOnReflection").AddListener([this](GameObject* go) {
            obstacles.push_back(go);
        });
        // The wall's near face is at x = 3 - 0.5 / 2 = 2.75 and the floor's top at y = -0.5 + 1 /
        // 2 = 0; the numbers expected below rest on both.
        wall = &StaticBox("Wall", {3, 1, 0}, {0.5f, 4, 4});
        floor = &StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
        Step(1);
    }
    // Degradation is the share of speed lost, so 0.2 keeps 0.8 of it; randomization is the largest
    // turn in degrees to either side. Both fields are reached by name, so renaming one means
    // changing the string here too.
    void Configure(float degradation, float randomization) {
        FieldOf<float>(*reflect, "_velocityDegradation") = degradation;
        FieldOf<float>(*reflect, "_randomization") = randomization;
    }
    // Both velocities are set afresh on each call, so one bounce does not depend on the bounce
    // before it.
    Vec3 Bounce(Vec3 previousVelocity, GameObject& obstacle) {
        previous->value = previousVelocity;
        ballBody->SetVelocity(Vec3(0.0f, 0.0f, 0.1f));  // what the contact left: must be ignored
        reflect->Reflect(ball, &obstacle);
        return ballBody->velocity();
    }

    GameObject* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    test::FixedPreviousVelocity* previous = nullptr;
    ReflectComponent* reflect = nullptr;
    GameObject* wall = nullptr;
    GameObject* floor = nullptr;
    std::vector<RaycastHit> hits;
    std::vector<GameObject*> obstacles;
};

// Flattening does not give the lost length back: (6, -3, 8) off the floor mirrors to (6, 3, 8) and
// becomes (6, 0, 8), or (3, 0, 4) with half the speed lost.
TEST_F(ReflectComponentTest, MirrorsThePreviousVelocityWithLossAndFlattensIt) {
    struct Case {
        const char* name;
        Vec3 previous;
        bool againstWall;
        float degradation;
        Vec3 expected;
    };
    const Case cases[] = {
        {"wall with 20% loss", {10, 0, 0}, true, 0.2f, {-8, 0, 0}},
        {"floor, lossless", {6, -3, 8}, false, 0.0f, {6, 0, 8}},
        {"floor with loss drops the rise", {6, -3, 8}, false, 0.5f, {3, 0, 4}},
        {"glancing wall", {4, 0, 3}, true, 0.0f, {-4, 0, 3}},
    };
    for (const Case& c : cases) {
        Configure(c.degradation, 0.0f);
        const Vec3 v = Bounce(c.previous, c.againstWall ? *wall : *floor);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << c.name;
    }
    // One report per bounce, added up over the four cases because hits is not cleared between
    // them.
    EXPECT_EQ(hits.size(), 4u);
}

TEST_F(ReflectComponentTest, RandomTurnIsBoundedAndKeepsTheLength) {
    Configure(0.0f, 10.0f);
    float largest = 0.0f;
    bool left = false, right = false;
    for (int i = 0; i < 60; ++i) {
        const Vec3 v = Bounce({10, 0, 0}, *wall);
        EXPECT_NEAR(glm::length(v), 10.0f, 1e-3f);
        EXPECT_FLOAT_EQ(v.y, 0.0f);
        const float degrees = glm::degrees(std::atan2(v.z, -v.x));  // from the mirror (-1, 0, 0)
        EXPECT_LE(std::abs(degrees), 10.0f + 1e-3f);
        largest = std::max(largest, std::abs(degrees));
        // The margin of one degree keeps a nearly straight rebound from counting as a turn to
        // either side.
        left |= degrees < -1.0f;
        right |= degrees > 1.0f;
    }
    EXPECT_GT(largest, 5.0f) << "the turn really varies";
    EXPECT_TRUE(left && right) << "both ways";
}

TEST_F(ReflectComponentTest, FullDegradationStopsTheBallAndStillReports) {
    // A loss of 1 scales the rebound by 0, so neither the previous velocity, which this test does
    // not set, nor the random turn can affect the result.
    Configure(1.0f, 8.0f);
    CallOp(*reflect, "Reflect", ball, wall);
    EXPECT_EQ(ballBody->velocity(), Vec3(0.0f));
    ASSERT_EQ(hits.size(), 1u);
    // The ray runs along +x from the ball and meets the wall's near face, whose normal points back
    // at the ball.
    EXPECT_NEAR(hits[0].point.x, 2.75f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hits[0].gameObject(), wall);
    EXPECT_EQ(obstacles, std::vector<GameObject*>{wall});
}

TEST_F(ReflectComponentTest, NothingOnTheLineMeansNoChangeAndNoEvent) {
    Configure(0.2f, 8.0f);
    GameObject& marker = Create("Marker");  // no collider anywhere along the way
    // The way from (0, 1, 0) to here runs 1 m above the floor's top and parallel to the wall's
    // face, so the ray meets neither.
    marker.transform().SetPosition({0, 1, -6});
    previous->value = {10, 0, 0};
    ballBody->SetVelocity({1, 2, 3});
    reflect->Reflect(ball, &marker);
    EXPECT_EQ(ballBody->velocity(), Vec3(1, 2, 3));
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(obstacles.empty());
}

TEST_F(ReflectComponentTest, InitiatorWithoutProviderChangesNothing) {
    Configure(0.2f, 0.0f);
    Rigidbody& other = Body("Crate", {0, 1, -2});
    other.SetVelocity({5, 0, 0});
    LogCapture log;
    reflect->Reflect(&other.gameObject(), wall);
    reflect->Reflect(nullptr, wall);
    EXPECT_EQ(other.velocity(), Vec3(5, 0, 0));
    EXPECT_TRUE(hits.empty());
    // Two calls but a single error: one of the two initiators is turned away without a message.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ReflectComponentTest, AffectedBodyTakesTheReboundDirectionAtItsOwnSpeed) {
    Configure(0.5f, 10.0f);
    Rigidbody& player = Body("Player", {-3, 1, 0});
    player.SetVelocity({0, 3, 4});  // 5 m/s
    FieldOf<Ref<Rigidbody>>(*reflect, "_affectedRigidbody") = Ref<Rigidbody>(&player);
    Bounce({8, -2, 6}, *wall);
    // Mirror of (8, -2, 6) off (-1, 0, 0) is (-8, -2, 6); flat and unit: (-0.8, 0, 0.6).
    const Vec3 v = player.velocity();
    // Its own speed is the full length of (0, 3, 4), which is 5, giving 5 * (-0.8, 0, 0.6) = (-4,
    // 0, 3). Neither the 50% loss nor the random turn of up to 10 degrees configured above reaches
    // this body.
    EXPECT_NEAR(v.x, -4.0f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 3.0f, 1e-3f);
}


// A launch from rest against a wall: the launch velocity turns off every side the ball
// touches and heads into, by the strike's rules; sides it leaves, or nothing in reach, leave
// it alone.
TEST_F(ReflectComponentTest, ALaunchTurnsOffWhatTheBallAlreadyTouches) {
    StaticBox("Cross", {0, 1, 3}, {8, 4, 0.5f});  // with the wall, a corner at (2.75, 2.75)
    Configure(0.2f, 0.0f);
    // From x = 2.24 this radius reaches 2.84, past the wall's face at 2.75, while the ball's own
    // 0.5 ends at 2.74, just short of it. Downward from y = 1 it ends at 0.4, so the floor is not
    // touched even with every layer searched.
    FieldOf<float>(*reflect, "_touchRadius") = 0.6f;
    FieldOf<LayerMask>(*reflect, "_touchLayers") = LayerMask::Everything();
    struct Case {
        const char* name;
        Vec3 at, launch, expected;
        std::size_t hits;
    };
    // Each side takes its loss in turn: in the corner (6, 0, 8) leaves the wall as (-4.8, 0, 6.4)
    // and the second side as (-3.84, 0, -5.12), so the speed falls from 10 to 6.4.
    const Case cases[] = {
        {"straight into the wall", {2.24f, 1, 0}, {10, 0, 0}, {-8, 0, 0}, 1},
        {"its hop is dropped", {2.24f, 1, 0}, {10, 3, 0}, {-8, 0, 0}, 1},
        {"glancing off it", {2.24f, 1, 0}, {6, 0, 8}, {-4.8f, 0, 6.4f}, 1},
        {"leaving it", {2.24f, 1, 0}, {-10, 0, 0}, {-10, 0, 0}, 0},
        {"into the corner: off both sides", {2.24f, 1, 2.24f}, {6, 0, 8}, {-3.84f, 0, -5.12f}, 2},
        {"out of the corner", {2.24f, 1, 2.24f}, {-6, 0, -8}, {-6, 0, -8}, 0},
        {"nothing in reach", {0, 1, 0}, {10, 0, 0}, {10, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        hits.clear();
        ball->transform().SetPosition(c.at);
        // The ball rests during the step so that physics takes up the new position without moving
        // it; the launch is set only afterwards, so the call sees it before a step has acted on
        // it.
        ballBody->SetVelocity(Vec3(0.0f));
        StepPhysics();
        ballBody->SetVelocity(c.launch);
        reflect->ReflectOffTouching(ballBody);
        const Vec3 v = ballBody->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.name;
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f) << c.name;
        EXPECT_EQ(hits.size(), c.hits) << c.name;
    }
}

TEST_F(ReflectComponentTest, TheBodyThrownAfterTheBallTurnsWithALaunchsRebound) {
    Configure(0.2f, 0.0f);
    FieldOf<float>(*reflect, "_touchRadius") = 0.6f;
    FieldOf<LayerMask>(*reflect, "_touchLayers") = LayerMask::Everything();
    Rigidbody& player = Body("Player", {-1, 1, 0});
    player.SetUseGravity(false);
    FieldOf<Ref<Rigidbody>>(*reflect, "_launchFollower") = Ref<Rigidbody>(&player);
    ball->transform().SetPosition({2.24f, 1, 0});
    StepPhysics();
    player.SetVelocity({9, 1, 0});
    ballBody->SetVelocity({10, 0, 0});
    reflect->ReflectOffTouching(ballBody);
    // Along the ball's way off the wall, at its own speed, its rise kept.
    const Vec3 v = player.velocity();
    // The ball leaves along -x, so the player's horizontal speed of 9 is turned that way. Unlike
    // the body in _affectedRigidbody, this one keeps its y and does not count it as part of the
    // speed.
    EXPECT_NEAR(v.x, -9.0f, 1e-3f);
    EXPECT_NEAR(v.y, 1.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);

    // A launch that touches nothing leaves it alone.
    ball->transform().SetPosition({0, 1, 0});
    // Clears the rebound from the first half, which would otherwise carry the ball along during
    // the step.
    ballBody->SetVelocity(Vec3(0.0f));
    StepPhysics();
    player.SetVelocity({9, 1, 0});
    ballBody->SetVelocity({-10, 0, 0});
    reflect->ReflectOffTouching(ballBody);
    EXPECT_EQ(player.velocity(), Vec3(9, 1, 0));
}

}  // namespace
}  // namespace tether::game
