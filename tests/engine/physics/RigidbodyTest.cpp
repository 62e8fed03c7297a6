// Rigid body dynamics: force modes, drag, gravity, the kinematic switch, freezes, teleports
// and the explosion force.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace tether::test {
namespace {

// Checks how a Rigidbody turns forces, settings and transform edits into motion. Expected values
// are computed from kDt, which has to equal the fixed step that FixedSteps takes. Tests get a body
// from FreeBody or Ball, change it through its setters, step the world and read back velocity or
// position. Many step once before measuring, so that the measured step starts with the body
// already simulated.
constexpr float kDt = 0.02f;

class RigidbodyTest : public PhysicsFixture {
protected:
    /// A free body of the given mass, out of reach of anything, without gravity.
    Rigidbody& FreeBody(float mass) {
        // Every body starts at the same spot, so a test that calls this repeatedly should destroy
        // the previous one first. Gravity is off so that velocity changes come only from what the
        // test applies.
        GameObject& o = Ball("Body", {0, 10, 0});
        auto& rb = *o.GetComponent<Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(false);
        return rb;
    }
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        Vec3 input;
        Vec3 afterOneStep;  // mass 2, one step of 0.02 s
    };
    // Impulse and Force are divided by the mass of 2, the other two modes ignore it. Force and
    // Acceleration are also scaled by the step: 100 / 2 * 0.02 = 1 and 100 * 0.02 = 2.
    const Case cases[] = {
        {ForceMode::Impulse, {4, 0, -2}, {2, 0, -1}},
        {ForceMode::VelocityChange, {4, 0, -2}, {4, 0, -2}},
        {ForceMode::Force, {100, 0, 0}, {100 / 2.0f * kDt, 0, 0}},
        {ForceMode::Acceleration, {100, 0, 0}, {100 * kDt, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& rb = FreeBody(2.0f);
        FixedSteps();  // in the world
        rb.SetVelocity(Vec3(0.0f));
        rb.AddForce(c.input, c.mode);
        FixedSteps();
        EXPECT_NEAR(rb.velocity().x, c.afterOneStep.x, 1e-4f);
        EXPECT_NEAR(rb.velocity().z, c.afterOneStep.z, 1e-4f);
        scene().DestroyImmediate(rb.gameObject());
    }
}

TEST_F(RigidbodyTest, ImpulseOnMassTwoGivesHalfTheImpulseAtOnce) {
    Rigidbody& rb = FreeBody(2.0f);
    FixedSteps();
    rb.AddForce({6, 0, 0}, ForceMode::Impulse);
    // Read without a step after AddForce: an impulse changes the velocity at once, here by 6 / 2 =
    // 3.
    EXPECT_FLOAT_EQ(rb.velocity().x, 3.0f);
}

TEST_F(RigidbodyTest, LinearDragDividesVelocityEachStep) {
    Rigidbody& rb = FreeBody(1.0f);
    rb.SetDrag(5.0f);
    FixedSteps();
    rb.SetVelocity({10, 0, 0});
    const float x0 = rb.position().x;
    FixedSteps();
    // Drag divides instead of subtracting: 10 / (1 + 5 * 0.02) is about 9.09. The position must
    // advance by this damped speed, about 0.182, and not by the 0.2 of the old one.
    const float expected = 10.0f / (1.0f + 5.0f * kDt);
    EXPECT_NEAR(rb.velocity().x, expected, 1e-4f);
    EXPECT_NEAR(rb.position().x - x0, expected * kDt, 1e-4f);
}

TEST_F(RigidbodyTest, GravityComesFromProjectSettingsAndCanBeSwitchedOff) {
    engine().project().gravity = {0, -20, 0};
    GameObject& falling = Ball("Falling", {0, 50, 0});
    GameObject& floating = Ball("Floating", {5, 50, 0});
    floating.GetComponent<Rigidbody>()->SetUseGravity(false);
    FixedSteps(10);
    // Ten steps at -20 add up to -4.
    EXPECT_NEAR(falling.GetComponent<Rigidbody>()->velocity().y, -20 * kDt * 10, 1e-3f);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 50.0f);
}

TEST_F(RigidbodyTest, KinematicToggleStopsAndRestoresSimulation) {
    GameObject& o = Ball("Ball", {0, 20, 0});
    auto& rb = *o.GetComponent<Rigidbody>();
    FixedSteps(5);
    ASSERT_LT(o.transform().position().y, 20.0f);

    rb.SetIsKinematic(true);
    const float held = o.transform().position().y;
    // Were this impulse kept for later, the ball would shoot upwards once it is dynamic again, and
    // the last two checks would fail.
    rb.AddForce({0, 100, 0}, ForceMode::Impulse);  // ignored while kinematic
    FixedSteps(10);
    EXPECT_FLOAT_EQ(o.transform().position().y, held);

    rb.SetIsKinematic(false);
    FixedSteps(5);
    EXPECT_LT(o.transform().position().y, held);
    EXPECT_LT(rb.velocity().y, 0.0f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesWithMovePosition) {
    StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& ball = Ball("Ball", {0, 0.5f, 0});
    GameObject& pusher = StaticBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    auto& prb = pusher.AddComponent<Rigidbody>();
    prb.SetIsKinematic(true);
    FixedSteps(5);

    // The move to z = 3 and back takes the box clear of the ball, so this part leaves the ball
    // where it was.
    pusher.transform().SetPosition({-2, 0.5f, 3});  // teleport: followed
    FixedSteps();
    EXPECT_FLOAT_EQ(pusher.transform().position().z, 3.0f);
    pusher.transform().SetPosition({-2, 0.5f, 0});
    FixedSteps();

    for (int i = 0; i < 60; ++i) {
        // Each target is relative to the position reached by the previous step, so every move
        // needs its own step. Sixty moves of 0.05 carry the box from -2 to 1, with its front face
        // at 1.5.
        prb.MovePosition(prb.position() + Vec3(0.05f, 0, 0));
        FixedSteps();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-3f);
    EXPECT_GT(ball.transform().position().x, 1.4f);  // pushed ahead of the box
}

TEST_F(RigidbodyTest, SettingTransformOfDynamicBodyTeleportsIt) {
    GameObject& o = Ball("Ball", {0, 10, 0});
    auto& rb = *o.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({1, 0, 0});
    FixedSteps();
    o.transform().SetPosition({100, 5, 0});
    FixedSteps();
    // The teleport keeps the velocity, so the step after it still adds 1 * 0.02 to the new
    // position.
    EXPECT_NEAR(o.transform().position().x, 100 + kDt, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMoveOrTurn) {
    GameObject& o = Ball("Ball", {0, 10, 0});
    auto& rb = *o.GetComponent<Rigidbody>();
    // Gravity stays on for this ball, so only the frozen y axis holds it at 10. The x axis is left
    // free to show that the freeze is per axis.
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    rb.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    FixedSteps(20);
    EXPECT_FLOAT_EQ(o.transform().position().y, 10.0f);
    EXPECT_GT(o.transform().position().x, 0.3f);
    EXPECT_NEAR(math::Angle(o.transform().rotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, MassMustBePositive) {
    Rigidbody& rb = FreeBody(3.0f);
    // A refused mass leaves the earlier value of 3 in place; it is not clamped or reset.
    rb.SetMass(0.0f);
    rb.SetMass(-1.0f);
    EXPECT_FLOAT_EQ(rb.mass(), 3.0f);
}

TEST_F(RigidbodyTest, NumbersThatAreNotNumbersNeverReachTheSimulation) {
    LogCapture capture;
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& o = Ball("Ball", {0, 0.5f, 0});
    // The gap to the first ball is only 0.2, so a bad value that spread to neighbours would show
    // up here.
    GameObject& other = Ball("Other", {1.2f, 0.5f, 0});
    auto& rb = *o.GetComponent<Rigidbody>();
    FixedSteps();
    rb.SetVelocity({std::nanf(""), 0, 0});
    FixedSteps();
    o.transform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
    FixedSteps(5);
    for (GameObject* g : {&o, &other}) {
        const Vec3 p = g->transform().position();
        // One sum covers all three components, since a NaN or an infinity in any of them makes the
        // total non-finite.
        EXPECT_TRUE(std::isfinite(p.x + p.y + p.z)) << g->name();
        EXPECT_TRUE(std::isfinite(glm::length(g->GetComponent<Rigidbody>()->velocity())));
    }
    // One warning for the velocity and one for the position: the five steps after the bad position
    // must not repeat it.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWeakerWithDistanceAndNotBeyondRadius) {
    auto pushAt = [&](const Vec3& p, float upwards) {
        Rigidbody& rb = FreeBody(1.0f);
        rb.transform().SetPosition(p);
        // The step lets the body take up its new position before the explosion measures its
        // distance from the centre.
        FixedSteps();
        rb.SetVelocity(Vec3(0.0f));
        rb.AddExplosionForce(100.0f, {0, 10, 0}, 5.0f, upwards, ForceMode::Impulse);
        // Copied before the body is destroyed, because rb is not valid afterwards.
        const Vec3 v = rb.velocity();
        scene().DestroyImmediate(rb.gameObject());
        return v;
    };
    const Vec3 near = pushAt({1, 10, 0}, 0);
    const Vec3 far = pushAt({4, 10, 0}, 0);
    const Vec3 outside = pushAt({5.5f, 10, 0}, 0);
    const Vec3 lifted = pushAt({1, 10, 0}, 2);

    EXPECT_GT(near.x, 0.0f);  // away from the centre
    EXPECT_NEAR(near.y, 0.0f, 1e-5f);
    // Strength falls linearly to zero at the radius of 5: 100 * (1 - 1/5) = 80 at distance 1. The
    // body at 5.5 lies outside and gets nothing.
    EXPECT_NEAR(glm::length(near), 100 * (1 - 1 / 5.0f), 1e-3f);  // linear falloff
    EXPECT_GT(glm::length(near), glm::length(far));
    EXPECT_GT(far.x, 0.0f);
    EXPECT_EQ(outside, Vec3(0.0f));
    EXPECT_GT(lifted.y, 0.0f);  // a larger modifier lifts more
    // The unlifted push is level, so its ratio is about 0, and the lifted one has to rise more
    // steeply than 45 degrees.
    EXPECT_GT(lifted.y / lifted.x, near.y / near.x + 1.0f);
}

}  // namespace
}  // namespace tether::test
