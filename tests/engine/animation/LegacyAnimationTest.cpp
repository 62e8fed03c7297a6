// The legacy clip player: named states with their own time and speed.
#include "engine/animation/LegacyAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

namespace tether::test {
namespace {

// Drives a LegacyAnimation through one looping clip and reads the result off the scene. The single
// state raises the child "Body" in a straight line from 0 to 2 over one second, so the height is
// twice the state's time within its lap. The tests step the engine, then check the player both
// through its own queries and through Height().
class LegacyAnimationTest : public EngineFixture {
protected:
    LegacyAnimationTest() {
        engine().time().maximumDeltaTime = 1.0f;
        Scene::Build build(scene());
        GameObject& coin = Create("Coin");
        body = &Create("Body", &coin);
        animation = &coin.AddComponent<LegacyAnimation>();
        LegacyClipState jump;
        jump.name = "Jumping";
        jump.clip.loop = true;
        jump.clip.length = 1.0f;
        ClipCurve height;
        height.path = "Body";
        height.property = AnimatedProperty::PositionY;
        height.curve = AnimationCurve::Linear(0, 0, 1, 2);
        jump.clip.curves = {height};
        animation->_clips = {jump};
        animation->_defaultClip = "Jumping";
    }
    float Height() const { return body->transform().localPosition().y; }
    GameObject* body;
    LegacyAnimation* animation;
};

TEST_F(LegacyAnimationTest, TheDefaultStatePlaysAndLoops) {
    EXPECT_TRUE(animation->IsPlaying("Jumping"));
    // Five steps of 0.25 s make 1.25 s, which wraps to 0.25 s in the second lap; the height there
    // is 2 * 0.25 = 0.5.
    Step(5, 0.25f);
    EXPECT_NEAR(animation->Time("Jumping"), 0.25f, 1e-5f);
    EXPECT_NEAR(Height(), 0.5f, 1e-5f);
}

TEST_F(LegacyAnimationTest, TimeAndSpeedFreezeAndRestartTheState) {
    Step(2, 0.25f);
    ASSERT_TRUE(animation->SetTime("Jumping", 0.0f));
    ASSERT_TRUE(animation->SetSpeed("Jumping", 0.0f));
    EXPECT_FLOAT_EQ(Height(), 0.0f);  // the first frame shows at once
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    animation->SetSpeed("Jumping", 2.0f);
    // At double speed a 0.25 s step moves the state on by 0.5 s, so the height becomes 1.
    Step(1, 0.25f);
    EXPECT_NEAR(Height(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(animation->Speed("Jumping"), 2.0f);
}

TEST_F(LegacyAnimationTest, UnknownStatesAreRefusedWithAWarning) {
    LogCapture capture;
    EXPECT_FALSE(animation->SetTime("Jump", 0.0f));
    EXPECT_FALSE(animation->Play("Jump"));
    EXPECT_TRUE(animation->IsPlaying("Jumping"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace tether::test
