// Euler round trips through the pitch singularity, interpolation end points, and curves fed
// unusual times.
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tether {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerRoundTrip, AnglesReadBackAsTheSameRotationEvenAtStraightUpOrDown) {
    // At a pitch of 90 or -90, the y and z angles turn about the same axis, so the original three
    // cannot be recovered. The same happens to 135, which equals a pitch of 45 with y and z each
    // turned by 180. The test therefore compares the rotations and not the angles.
    for (float x : {-90.0f, -89.99f, -45.0f, 0.0f, 30.0f, 89.99f, 90.0f, 135.0f})
        for (float y : {0.0f, 45.0f, 180.0f, 270.0f, -30.0f})
            for (float z : {0.0f, 60.0f, -120.0f}) {
                SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
                const Quat q = math::FromEulerDegrees({x, y, z});
                const Vec3 e = math::ToEulerDegrees(q);
                EXPECT_NEAR(math::Angle(math::FromEulerDegrees(e), q), 0.0f, 0.1f);
                // Angles read back lie from 0 up to but not including 360, so -90 comes back as
                // 270.
                for (float c : {e.x, e.y, e.z}) {
                    EXPECT_GE(c, 0.0f);
                    EXPECT_LT(c, 360.0f);
                }
            }
    ExpectNear(math::ToEulerDegrees(math::FromEulerDegrees({0, -90, 0})), {0, 270, 0});
}

TEST(Interpolation, EndPointsAndTheShortWayRound) {
    const Quat a = math::FromEulerDegrees({0, 350, 0});
    const Quat b = math::FromEulerDegrees({0, 10, 0});
    // Both functions must have the same signature for this list of pointers to compile.
    for (auto lerp : {&math::Slerp, &math::Nlerp}) {
        EXPECT_NEAR(math::Angle(lerp(a, b, 0.0f), a), 0.0f, 0.05f);
        EXPECT_NEAR(math::Angle(lerp(a, b, 1.0f), b), 0.0f, 0.05f);
        // Half way from 350° to 10° is 0°, not 180°.
        EXPECT_NEAR(math::Angle(lerp(a, b, 0.5f), Quat(1, 0, 0, 0)), 0.0f, 0.05f);
    }
    // Half way, the smoothing factor is 3 * 0.25 - 2 * 0.125 = 0.5, giving 3. Beyond 1 the
    // parameter is clamped.
    EXPECT_FLOAT_EQ(math::SmoothStep(2, 4, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(math::SmoothStep(2, 4, 7.0f), 4.0f);
    // Equal ends would mean a division by zero; the expected answer is 0.
    EXPECT_FLOAT_EQ(math::InverseLerp(3, 3, 5), 0.0f);
    EXPECT_FLOAT_EQ(math::InverseLerp(2, 4, 3.5f), 0.75f);
    EXPECT_FLOAT_EQ(math::MoveTowards(1, 2, 0.25f), 1.25f);
    // The step of 0.25 is larger than the distance left, so the result stops at the target.
    EXPECT_FLOAT_EQ(math::MoveTowards(1, 1.1f, 0.25f), 1.1f);
    EXPECT_FLOAT_EQ(math::MoveTowards(1, -2, 0.25f), 0.75f);
}

TEST(LookRotationUp, KeepsTheGivenUpWhereItCan) {
    const Quat q = math::LookRotation({0, 0, 1}, {1, 0, 0});
    ExpectNear(q * math::kForward, {0, 0, 1});
    ExpectNear(q * math::kUp, {1, 0, 0});
    // An up that leans toward the direction is straightened out.
    const Quat lean = math::LookRotation({1, 0, 0}, {1, 1, 0});
    // Removing the part of {1, 1, 0} that lies along {1, 0, 0} leaves {0, 1, 0}.
    ExpectNear(lean * math::kUp, {0, 1, 0});
}

TEST(AnimationCurveTimes, KeysAreHitExactlyAndBadTimesReadTheEnds) {
    AnimationCurve curve({{1, 10, 0, 0}, {0, 0, 0, 0}, {2, 4, 0, 0}});  // given out of order
    curve.AddKey({1.5f, 7, 0, 0});
    ASSERT_EQ(curve.keys().size(), 4u);
    // All four times differ, so sorted keys must increase strictly, including the one added later.
    for (std::size_t i = 1; i < curve.keys().size(); ++i)
        EXPECT_LT(curve.keys()[i - 1].time, curve.keys()[i].time);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 7.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-5.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 4.0f);
    // NaN compares false with everything, so an ordinary range check would let it through. It must
    // read the first key, as positive infinity reads the last.
    EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::infinity()), 4.0f);
    EXPECT_FLOAT_EQ(curve.Duration(), 2.0f);
    // Two keys at the same time: the later one wins from that time on.
    AnimationCurve step({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
    // Between times 1 and 2 the curve must start from the second key at 1, whose value is 5;
    // starting from the first would blend up from 0.
    EXPECT_FLOAT_EQ(step.Evaluate(1.5f), 5.0f);
}

}  // namespace
}  // namespace tether
