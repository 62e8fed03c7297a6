// The blast radius following a body's speed: the smoothstep between the two radii, the
// one-frame delay of StartChange, StopChange, and the limiter's bounds and debug spheres.
#include "game/gameplay/mechanisms/CheckSphereOverlapComponent.h"
#include "game/gameplay/mechanisms/IRadiusLimiter.h"
#include "game/gameplay/mechanisms/RadiusByVelocityLimiterComponent.h"
#include "game/gameplay/mechanisms/RadiusByVelocityUpdateComponent.h"
#include "tests/game/mechanisms/PhysicsScene.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tether::game {
namespace {

using test::CallOp;
using test::FieldOf;

// Runs one set of checks on two components that set a blast's radius from a body's speed, then
// tests the bounds and debug drawing of one of them. Each entry adds its component to the ball and
// returns it as the shared base class, so the tests need not know which one they have. StartChange
// names the body to follow; one frame later its speed is stored as the reference, and from then on
// each step sets the radius from the current speed relative to it.
struct Kind {
    const char* name;
    std::function<RadiusByVelocityBase&(GameObject&)> add;
};

class RadiusTest : public test::PhysicsScene, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        GameObject& ball = Create("Ball");
        blast = &ball.AddComponent<CheckSphereOverlapComponent>();
        // Lies outside the range from 1 to 3.5, so a radius that was never written can be told
        // from one that was.
        FieldOf<float>(*blast, "_radius") = 7.0f;
        radius = &GetParam().add(ball);
        FieldOf<float>(*radius, "_minRadius") = 1.0f;
        FieldOf<float>(*radius, "_maxRadius") = 3.5f;
        // The followed body is a separate object, so it can be destroyed while the blast and its
        // radius component live on.
        source = &Body("Source", {0, 5, 0});
        StepPhysics(1);
    }
    /// Sets the source's speed and runs one physics step.
    float RadiusAt(float speed) {
        source->SetVelocity({0, 0, speed});
        StepPhysics(1);
        return blast->Radius();
    }

    CheckSphereOverlapComponent* blast = nullptr;
    RadiusByVelocityBase* radius = nullptr;
    Rigidbody* source = nullptr;
};

// With s as speed over starting speed, limited to 1, the radius is 1 + 2.5 * s * s * (3 - 2s). At
// 2.5 of 10, s is 0.25 and the curve gives 0.0625 * 2.5 = 0.15625, a radius of about 1.39.
TEST_P(RadiusTest, FollowsASmoothstepOfTheSpeedRelativeToTheStart) {
    source->SetVelocity({0, 0, 10});
    CallOp(*radius, "StartChange", source);
    EXPECT_FALSE(radius->IsActive()) << "following begins one frame later";
    StepPhysics(1);
    ASSERT_TRUE(radius->IsActive());
    EXPECT_FLOAT_EQ(radius->StartingVelocity(), 10.0f);

    EXPECT_FLOAT_EQ(RadiusAt(10.0f), 3.5f);
    EXPECT_FLOAT_EQ(RadiusAt(25.0f), 3.5f) << "faster than the start is still the largest";
    EXPECT_FLOAT_EQ(RadiusAt(5.0f), 2.25f) << "half speed: halfway";
    EXPECT_FLOAT_EQ(RadiusAt(2.5f), 1.0f + 2.5f * 0.15625f);
    EXPECT_FLOAT_EQ(RadiusAt(0.0f), 1.0f);
}

TEST_P(RadiusTest, InactiveLeavesTheRadiusAlone) {
    EXPECT_FLOAT_EQ(RadiusAt(3.0f), 7.0f);
}

TEST_P(RadiusTest, StopChangeResetsAndFreezesTheRadius) {
    source->SetVelocity({0, 0, 10});
    radius->StartChange(source);
    StepPhysics(1);
    EXPECT_FLOAT_EQ(RadiusAt(5.0f), 2.25f);
    CallOp(*radius, "StopChange");
    EXPECT_FALSE(radius->IsActive());
    EXPECT_FLOAT_EQ(blast->Radius(), 1.0f);
    EXPECT_FLOAT_EQ(radius->StartingVelocity(), 0.0f);
    // The body moves at its old starting speed again, but the radius must stay at the minimum.
    EXPECT_FLOAT_EQ(RadiusAt(10.0f), 1.0f);
}

// StopChange resets the radius at once but does not cancel a start that is still waiting, so
// following begins a frame later all the same.
TEST_P(RadiusTest, StopChangeDuringTheWaitIsUndoneWhenTheWaitEnds) {
    source->SetVelocity({0, 0, 8});
    radius->StartChange(source);
    radius->StopChange();
    EXPECT_FLOAT_EQ(blast->Radius(), 1.0f);
    StepPhysics(1);
    EXPECT_TRUE(radius->IsActive());
    EXPECT_FLOAT_EQ(RadiusAt(8.0f), 3.5f);
}

// The reference speed is 0, so the ratio cannot be computed by plain division. Rest has to give
// the smallest radius, and a speed of 0.5 already gives the largest.
TEST_P(RadiusTest, ABodyAtRestWhenFollowingBeginsGivesMinThenMaxOnceMoving) {
    radius->StartChange(source);
    StepPhysics(1);
    EXPECT_FLOAT_EQ(RadiusAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(RadiusAt(0.5f), 3.5f);
}

TEST_P(RadiusTest, ADestroyedSourceLeavesTheLastRadius) {
    source->SetVelocity({0, 0, 10});
    radius->StartChange(source);
    StepPhysics(1);
    EXPECT_FLOAT_EQ(RadiusAt(5.0f), 2.25f);
    scene().Destroy(source->gameObject());
    StepPhysics(3);
    EXPECT_FLOAT_EQ(blast->Radius(), 2.25f);
}

// The lambdas spell out their return type because a deduced one would drop the reference. The
// entry names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    BothComponents, RadiusTest,
    ::testing::Values(Kind{"Update",
                           [](GameObject& go) -> RadiusByVelocityBase& {
                               return go.AddComponent<RadiusByVelocityUpdateComponent>();
                           }},
                      Kind{"Limiter",
                           [](GameObject& go) -> RadiusByVelocityBase& {
                               return go.AddComponent<RadiusByVelocityLimiterComponent>();
                           }}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

class RadiusLimiterTest : public test::PhysicsScene {};

TEST_F(RadiusLimiterTest, ReportsItsBoundsAndDrawsThemWhenDebugDrawingIsOn) {
    GameObject& ball = Create("Ball");
    ball.transform().SetPosition({1, 2, 3});
    ball.AddComponent<CheckSphereOverlapComponent>();
    auto& limiter = ball.AddComponent<RadiusByVelocityLimiterComponent>();
    FieldOf<float>(limiter, "_minRadius") = 1.0f;
    FieldOf<float>(limiter, "_maxRadius") = 3.5f;
    // Looked up by the interface, so the bounds can be read without knowing the concrete
    // component.
    IRadiusLimiter* bounds = ball.GetComponent<IRadiusLimiter>();
    ASSERT_NE(bounds, nullptr);
    EXPECT_FLOAT_EQ(bounds->MinRadius(), 1.0f);
    EXPECT_FLOAT_EQ(bounds->MaxRadius(), 3.5f);

    Step(1);
    EXPECT_TRUE(engine().debugDraw().spheres().empty()) << "nothing while drawing is off";
    engine().debugDraw().SetEnabled(true);
    // StartChange was never called, so the spheres must be drawn even while nothing is being
    // followed.
    Step(1);
    const auto& spheres = engine().debugDraw().spheres();
    // The order matters for the checks below: the minimum comes first in black, then the maximum
    // in red.
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(spheres[0].centre, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(spheres[0].radius, 1.0f);
    EXPECT_EQ(spheres[0].color, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(spheres[1].radius, 3.5f);
    EXPECT_EQ(spheres[1].color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace tether::game
