// Impulses, the flight's modifiers, the velocity record and the flight's end by itself.
#include "tests/game/player/PlayerRig.h"

namespace tether::game {
namespace {

// Turns a direction a quarter turn about +y and records what it was given.
class QuarterTurn : public AbstractDirectionAdjuster {
public:
    Vec3 Adjust(Vec3 d) override {
        seen.push_back(d);
        return {d.z, d.y, -d.x};
    }
    std::vector<Vec3> seen;
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ImpulseTest : public tether::test::EngineFixture {
protected:
    ImpulseTest() {
        PhysicsWorld::Install(engine());
        GameObject& go = Create("Body");
        body = &go.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        force = &go.AddComponent<AddForceComponent>();
        force->_force = 10.0f;
        force->_verticalDirection = 1.0f;
        Step();
    }
    Rigidbody* body = nullptr;
    AddForceComponent* force = nullptr;
};

TEST_F(ImpulseTest, ThrowReplacesTheVelocityWithTheNormalisedDirectionTimesForceOverMass) {
    struct Case {
        Vec3 direction;
        float vertical;
        Vec3 expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, 1.0f, {3.5355f, 3.5355f, 0}},
        {{1, 5, 0}, 1.0f, {3.5355f, 3.5355f, 0}},  // the direction's own height is replaced
        {{0, 0, 3}, 0.0f, {0, 0, 5}},              // flat, whatever the length
        {{0, 0, 0}, 0.0f, {0, 0, 0}},              // nothing to throw along: stopped
    };
    for (const Case& c : cases) {
        body->SetVelocity({-7, 2, 9});
        force->_verticalDirection = c.vertical;
        force->AddImpulseTowards(c.direction);
        ExpectNear(body->velocity(), c.expected);
    }
}

TEST_F(ImpulseTest, AdjustersApplyInListOrderBeforeTheVerticalPart) {
    auto& first = Create("A").AddComponent<QuarterTurn>();
    auto& second = Create("B").AddComponent<QuarterTurn>();
    force->_directionAdjusters = {&first, &second};
    force->_verticalDirection = 0.0f;
    force->AddImpulseTowards({1, 0, 0});
    ASSERT_EQ(second.seen.size(), 1u);
    ExpectNear(second.seen[0], {0, 0, -1});  // the first one's result
    ExpectNear(body->velocity(), {-5, 0, 0});
}

TEST_F(ImpulseTest, PushOnATargetIsHorizontalAwayFromThisObjectAndWakesAKinematicBody) {
    GameObject& crate = Create("Crate");
    crate.transform().SetPosition({3, 5, 4});
    auto& crateBody = crate.AddComponent<Rigidbody>();
    crateBody.SetUseGravity(false);
    crateBody.SetIsKinematic(true);
    crateBody.SetMass(5.0f);
    Step();
    force->AddImpulseTowards(&crate);
    EXPECT_FALSE(crateBody.isKinematic());
    ExpectNear(crateBody.velocity(), {1.2f, 0, 1.6f});
    // No reset: a second push adds up.
    force->AddImpulseTowards(&crate);
    ExpectNear(crateBody.velocity(), {2.4f, 0, 3.2f});
    force->AddImpulseTowards(static_cast<GameObject*>(nullptr));
    force->AddImpulseTowards(&Create("NoBody"));
}

TEST_F(ImpulseTest, ModifiersActPerStepWhileEnabled) {
    auto& drag = body->gameObject().AddComponent<CustomLinearDrag>();
    body->transform().SetEulerAngles({0, 90, 0});  // local x is world -z, local z world +x
    struct Case {
        Vec3 drag, expected;
    };
    // The coefficients act along the body's own axes: x damps the world's z here.
    const Case cases[] = {{{1, 0, 0}, {4, 3, -4}}, {{0, 0, 1}, {2, 3, -8}}, {{1, 0, 1}, {2, 3, -4}}};
    for (const Case& c : cases) {
        drag._drag = c.drag;
        body->SetVelocity({4, 3, -8});
        Step(1, 0.02f);
        ExpectNear(body->velocity(), c.expected);
    }
    drag.SetEnabled(false);
    Step(1, 0.02f);
    ExpectNear(body->velocity(), {2, 3, -4});

    auto& extra = body->gameObject().AddComponent<ExtraGravityComponent>();
    extra._gravityMultiplier = 1.5f;
    Step(1, 0.02f);
    // Only the extra pull (the body ignores the world's gravity): 1.5 g for one step.
    ExpectNear(body->velocity(), {2, 3 - 9.81f * 1.5f * 0.02f, -4});
}

class BallFlightTest : public test::PlayerRig {
protected:
    void SetUp() override {
        fly->_onFlyStart.AddListener([this] { ++flyStarts; });
        fly->_onFlyEnd.AddListener([this] { ++flyEnds; });
        Frame();
    }
    int flyStarts = 0, flyEnds = 0;
};

TEST_F(BallFlightTest, StartFlyLaunchesBallAndPlayerAlongThePlayerToBallLine) {
    ballForce->_verticalDirection = 0.0f;
    fly->StartFly();
    EXPECT_TRUE(fly->IsFlying());
    EXPECT_TRUE(gravity->enabled());
    EXPECT_TRUE(drag->enabled());
    EXPECT_FLOAT_EQ(ballBody->mass(), 1.0f);
    EXPECT_FLOAT_EQ(ballBody->drag(), 0.1f);
    ExpectNear(ballBody->velocity(), {0, 0, 20});  // force / mass in the air
    ExpectNear(body->velocity(), {0, 0, 9});
    EXPECT_EQ(flyStarts, 1);
    fly->StartFly();  // ignored during a flight
    EXPECT_EQ(flyStarts, 1);

    fly->EndFly();
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_FALSE(gravity->enabled());
    EXPECT_FALSE(drag->enabled());
    EXPECT_FLOAT_EQ(ballBody->mass(), 3.0f);
    EXPECT_FLOAT_EQ(ballBody->drag(), 0.0f);
    fly->EndFly();  // also when resting
    EXPECT_EQ(flyEnds, 2);

    // The mass on the ground is read again at each launch.
    ballBody->SetMass(5.0f);
    fly->StartFly();
    EXPECT_FLOAT_EQ(ballBody->mass(), 1.0f);
    fly->EndFly();
    EXPECT_FLOAT_EQ(ballBody->mass(), 5.0f);
}

TEST_F(BallFlightTest, ThePlayerFollowsTheLineToTheBallWhateverBendsTheBallsCourse) {
    auto& bend = Create("Aim").AddComponent<QuarterTurn>();
    ballForce->_directionAdjusters = {&bend};
    ballForce->_verticalDirection = 0.0f;
    fly->StartFly();
    ExpectNear(ballBody->velocity(), {20, 0, 0});  // the player-to-ball line, +z, turned
    ExpectNear(body->velocity(), {0, 0, 9});
}

TEST_F(BallFlightTest, RecordsTheVelocityOfTheStepBeforeTheLatest) {
    gravity->_gravityMultiplier = 0.0f;
    fly->StartFly();
    ballBody->SetVelocity({1, 0, 0});
    Frame();
    ballBody->SetVelocity({2, 0, 0});
    Frame();
    ExpectNear(fly->PreviousFrameVelocity(), {1, 0, 0}, 0.05f);
    ExpectNear(fly->CurrentFrameVelocity(), {2, 0, 0}, 0.05f);
}

TEST_F(BallFlightTest, FlightEndsNoEarlierThanTwoSecondsAndOnlyWhenNearlyStill) {
    gravity->_gravityMultiplier = 0.0f;
    fly->_dragInAir = 0.0f;
    fly->StartFly();
    // Stopped after a moment: it still flies until two seconds have passed.
    Frame(10);
    ballBody->SetVelocity(Vec3(0.0f));
    const double start = Now() - 10 * kDt;
    while (fly->IsFlying() && Now() - start < 5.0) Frame();
    EXPECT_GE(Now() - start, 2.0 - 1e-6);
    EXPECT_LT(Now() - start, 2.0 + kDt + 1e-6);
    EXPECT_EQ(flyEnds, 1);

    // Still rolling at two seconds: it flies on until it slows down below 0.005.
    fly->StartFly();
    drag->SetEnabled(false);
    ballBody->SetVelocity({0.006f, 0, 0});
    Frame(150);
    EXPECT_TRUE(fly->IsFlying());
    ballBody->SetVelocity({0.004f, 0, 0});
    Frame();
    EXPECT_FALSE(fly->IsFlying());
    EXPECT_EQ(flyEnds, 2);
}


TEST_F(BallFlightTest, AFlightStartsWithItsLaunchOnRecord) {
    // The last flight left a crawl on record; a wall met in the new flight's first step must
    // mirror the launch, not that.
    gravity->_gravityMultiplier = 0.0f;
    fly->StartFly();
    ballBody->SetVelocity({0.001f, 0, 0});
    Frame(2);
    fly->EndFly();
    fly->StartFly();
    ExpectNear(fly->PreviousFrameVelocity(), ballBody->velocity());
    ExpectNear(fly->CurrentFrameVelocity(), ballBody->velocity());
    EXPECT_GT(glm::length(fly->PreviousFrameVelocity()), 10.0f);
}

}  // namespace
}  // namespace tether::game
