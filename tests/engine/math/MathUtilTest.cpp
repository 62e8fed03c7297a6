/*
 * Pins down the conventions that other code relies on: which way positive angles turn, the order
 * of Euler rotations, when a vector counts as zero, and how curves and hex colours treat their
 * edge cases. Each test stands alone and shares only the vector comparison below.
 */
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

namespace tether {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathConventions, RotationsTurnForwardTheWayTheWorldExpects) {
    struct Case {
        Vec3 euler;
        Vec3 forwardBecomes;
    } cases[] = {
        {{0, 90, 0}, {1, 0, 0}},     // clockwise seen from above: +z onto +x
        {{0, -90, 0}, {-1, 0, 0}},
        {{0, 180, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, -1, 0}},    // pitching down by positive x
        {{0, 0, 90}, {0, 0, 1}},     // roll leaves forward alone
    };
    for (auto& c : cases) ExpectNear(math::FromEulerDegrees(c.euler) * math::kForward, c.forwardBecomes);
}

// A quaternion product applies its rightmost factor first, so the manual product rolls about
// forward, then pitches about right, then turns about up.
TEST(MathConventions, EulerOrderIsZThenXThenY) {
    Vec3 e{30, 45, 60};
    Quat q = math::FromEulerDegrees(e);
    Quat manual = math::AngleAxis(45, math::kUp) * math::AngleAxis(30, math::kRight) *
                  math::AngleAxis(60, math::kForward);
    EXPECT_NEAR(math::Angle(q, manual), 0.0f, 1e-3f);
    ExpectNear(math::ToEulerDegrees(q), e, 1e-3f);
}

TEST(MathConventions, LookRotationTurnsForwardOntoTheDirection) {
    // The last two directions lie along the up axis, where up cannot settle the roll, so only
    // forward is checked.
    for (Vec3 d : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(1, 1, 1), Vec3(0, 1, 0), Vec3(0, -1, 0)}) {
        Quat q = math::LookRotation(d);
        ExpectNear(q * math::kForward, glm::normalize(d));
    }
    // Up stays up when looking horizontally.
    ExpectNear(math::LookRotation({1, 0, 0}) * math::kUp, math::kUp);
    // A zero vector has no direction; the expected result is no rotation.
    EXPECT_NEAR(math::Angle(math::LookRotation({0, 0, 0}), Quat(1, 0, 0, 0)), 0.0f, 1e-4f);
}

TEST(MathTolerances, NormalisingTinyVectorsGivesZero) {
    // These two lines bracket the cut-off: a length of 0.00001 gives zero, while 0.00002 is still
    // scaled to length one.
    ExpectNear(math::Normalized(Vec3(0.00001f, 0, 0)), Vec3(0));
    ExpectNear(math::Normalized(Vec3(0.00002f, 0, 0)), Vec3(1, 0, 0));
    EXPECT_TRUE(math::IsApproxZero(Vec3(0.000009f, 0, 0)));
    EXPECT_FALSE(math::IsApproxZero(Vec3(0.00002f, 0, 0)));
    EXPECT_TRUE(math::ApproxEqual(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
}

TEST(MathInterpolation, NlerpTakesTheShortWayAndStaysUnit) {
    Quat a = math::FromEulerDegrees({0, 10, 0});
    Quat b = -math::FromEulerDegrees({0, 30, 0});  // same rotation, opposite sign
    // The negated b lies on the far side of the quaternion sphere. Blending without flipping its
    // sign would nearly cancel the two, instead of giving the 20 degrees between 10 and 30.
    Quat mid = math::Nlerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);
    EXPECT_NEAR(math::ToEulerDegrees(mid).y, 20.0f, 0.1f);
}

TEST(AnimationCurveTest, EvaluatesKeysTangentsAndClamps) {
    auto line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 4);
    auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // flat start
    // A curve without keys reads as zero.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(ColorTest, ParsesHex) {
    auto c = Color::FromHex("#FF8000");
    // Must stop on failure, because the lines below dereference c.
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 1);
    // Hex 80 is 128, so green is 128 / 255, about 0.502. With six digits, alpha is expected to be
    // 1.
    EXPECT_NEAR(c->g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c->a, 1);
    EXPECT_FALSE(Color::FromHex("#12345"));
    EXPECT_FALSE(Color::FromHex("#GG0000"));
}

}  // namespace
}  // namespace tether
