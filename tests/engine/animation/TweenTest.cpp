// The scale tween: its end value, its easing, one tween per object, and its end with the object.
#include "engine/animation/Tween.h"

#include "engine/core/Transform.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

namespace tether::test {
namespace {

// Runs scale tweens on bare objects and checks the scale after a known number of steps, then
// checks the easing functions by themselves. A tween starts from the object's current scale, moves
// with each step while the object is active, and calls its completion callback once if it reaches
// the end. Being replaced, killed or destroyed with its object ends it without that call.
class TweenTest : public EngineFixture {
protected:
    TweenTest() { target = &Create("Button"); }
    float Scale() const { return target->transform().localScale().x; }
    static constexpr float kDt = 0.05f;

    GameObject* target = nullptr;
};

TEST_F(TweenTest, ReachesExactlyItsEndValueAndReportsOnce) {
    target->transform().SetLocalScale(Vec3(2.0f));
    int done = 0;
    Tween::ScaleTo(*target, 1.15f, 0.15f, Ease::OutQuad).OnComplete([&] { ++done; });
    EXPECT_TRUE(Tween::IsTweening(*target));
    Step(1, kDt);
    EXPECT_LT(Scale(), 2.0f);
    EXPECT_GT(Scale(), 1.15f);
    // Four steps make 0.2 s, past the 0.15 s duration. The overshoot must still land on the end
    // value itself, as the next check compares without tolerance.
    Step(3, kDt);
    EXPECT_EQ(target->transform().localScale(), Vec3(1.15f)) << "uniform, and exactly the end";
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween::IsTweening(*target));
    Step(5, kDt);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ANewTweenReplacesTheRunningOneFromWhereItStands) {
    int firstDone = 0, secondDone = 0;
    Tween::ScaleTo(*target, 3.0f, 1.0f, Ease::Linear).OnComplete([&] { ++firstDone; });
    Step(5, kDt);  // a quarter of the way: 1.5
    EXPECT_NEAR(Scale(), 1.5f, 1e-4f);
    Tween::ScaleTo(*target, 0.5f, 0.2f, Ease::Linear).OnComplete([&] { ++secondDone; });
    std::vector<Tween*> tweens;
    target->GetComponents(tweens);
    EXPECT_EQ(tweens.size(), 1u) << "one tween per object";
    // 0.1 s of 0.2 s: 1.5 + (0.5 - 1.5) / 2 = 1.
    Step(2, kDt);  // half of the new one: from 1.5 towards 0.5
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    Step(10, kDt);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_EQ(firstDone, 0) << "a replaced tween never completes";
    EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenTest, DiesWithItsObjectAndKillLeavesTheScaleWhereItIs) {
    GameObject& other = Create("Other");
    int done = 0;
    Tween::ScaleTo(*target, 4.0f, 1.0f, Ease::Linear).OnComplete([&] { ++done; });
    Tween::ScaleTo(other, 4.0f, 1.0f, Ease::Linear).OnComplete([&] { ++done; });
    Step(4, kDt);
    scene().Destroy(*target);
    Step(1, kDt);
    const float stopped = other.transform().localScale().x;
    Tween::Kill(other);
    EXPECT_FALSE(Tween::IsTweening(other));
    // 1.5 s is longer than the whole tween, so a survivor would have finished and raised `done`.
    Step(30, kDt);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(other.transform().localScale().x, stopped);
}

TEST_F(TweenTest, PausesWhileItsObjectIsHiddenAndAZeroDurationSetsAtOnce) {
    Tween::ScaleTo(*target, 2.0f, 0.2f, Ease::Linear);
    Step(2, kDt);
    const float half = Scale();
    target->SetActive(false);
    // 0.5 s hidden is more than the tween has left; only a paused one still stands at half.
    Step(10, kDt);
    EXPECT_FLOAT_EQ(Scale(), half);
    target->SetActive(true);
    Step(3, kDt);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);

    // The end value is there when the call returns, with no step needed.
    Tween::ScaleTo(*target, 0.25f, 0.0f);
    EXPECT_FLOAT_EQ(Scale(), 0.25f);
    EXPECT_FALSE(Tween::IsTweening(*target));
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndKeepsItsShape) {
    struct Case {
        Ease ease;
        float atQuarter, atHalf;
    };
    // Polynomial curves are easy to check by hand: OutQuad at a quarter is 1 - 0.75 * 0.75 =
    // 0.4375. OutBack goes beyond 1 before it settles, so values between the ends are not limited
    // to 0..1.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},       {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},   {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f}, {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f}, {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::OutBack, 0.8174f, 1.0877f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.atQuarter, 1e-3f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-3f);
        EXPECT_NEAR(EaseValue(c.ease, 7.0f), 1.0f, 1e-6f) << "progress is clamped";
        EXPECT_FLOAT_EQ(EaseValue(c.ease, -1.0f), 0.0f);
    }
}

}  // namespace
}  // namespace tether::test
