// The procedural animations: where the bounce, the ellipse and the scale effects put their
// object at given times, and how each starts, repeats and ends.
#include "engine/animation/LegacyAnimation.h"
#include "engine/core/Transform.h"
#include "game/gameplay/animation/BounceAnimationComponent.h"
#include "game/gameplay/animation/CircleAnimationComponent.h"
#include "game/gameplay/animation/KeepZeroPosition.h"
#include "game/gameplay/animation/KeepZeroRotation.h"
#include "game/gameplay/animation/MultiBounceController.h"
#include "game/gameplay/animation/ScaleComponent.h"
#include "game/gameplay/animation/SingleAnimationController.h"
#include "game/gameplay/animation/SmoothAppearComponent.h"
#include "game/gameplay/animation/SmoothDisappearComponent.h"
#include "game/gameplay/camera/OriginalPositionHolder.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tether::game {
namespace {

// Runs the animation components in a scene with quarter-second frames and compares heights,
// positions, scales and clip times with values worked out by hand. The tests set up their objects
// inside a Scene::Build scope, so the fields are in place before the first Step, then advance
// frame by frame and read the transforms. Bounce() prepares the bouncing objects, and its listener
// feeds the iterations counter. The first frame of a bounce places progress 0, so the height after
// n frames shows n - 1 steps of movement.
class ProceduralAnimationTest : public test::EngineFixture {
protected:
    // A quarter is exact in binary floating point, so summed steps carry no rounding and scales
    // can be compared with EXPECT_EQ.
    static constexpr float kDt = 0.25f;
    // Must stay above the longest frame used here, the 0.5 s of the slow-motion test, or that
    // frame would be cut short.
    ProceduralAnimationTest() { engine().time().maximumDeltaTime = 1.0f; }

    /// A bounce of 1 s whose curve rises from 0 to 1 (the offset is the progress itself),
    /// on an object resting at height 2.
    BounceAnimationComponent& Bounce(GameObject& o, bool holderFirst = true) {
        // Three different coordinates, so an offset applied to the wrong axis shows up.
        o.transform().SetLocalPosition({3, 2, 4});
        // The bounce takes its rest height from the holder, so the order of the two components
        // decides which one starts first.
        if (holderFirst) o.AddComponent<OriginalPositionHolder>();
        auto& b = o.AddComponent<BounceAnimationComponent>();
        b._animationData._curve = AnimationCurve::Linear(0, 0, 1, 1);
        b._animationData._animationTime = 1.0f;
        // The counter belongs to the fixture: two bounces made in one test add to the same number.
        b._onIterationComplete.AddListener([this] { ++iterations; });
        if (!holderFirst) o.AddComponent<OriginalPositionHolder>();
        return b;
    }
    float Height(GameObject& o) { return o.transform().localPosition().y; }
    int iterations = 0;
};

TEST_F(ProceduralAnimationTest, TheBounceWalksItsCurveAndRaisesTheIterationAfterTheLastStep) {
    GameObject* o = nullptr;
    {
        Scene::Build build(scene());
        o = &Create("Coin");
        Bounce(*o);
    }
    // After each frame: the height placed in it and the iterations raised so far.
    const struct {
        float height;
        // Progress runs 0, 0.25, 0.5, 0.75. The fifth frame reaches 1 s, raises the iteration and
        // is already back at height 2, so the curve's end value (height 3) is not placed. The
        // sixth frame continues at 2.25.
        int iterations;
    } frames[] = {{2.0f, 0}, {2.25f, 0}, {2.5f, 0}, {2.75f, 0}, {2.0f, 1}, {2.25f, 1}};
    for (const auto& f : frames) {
        Step(1, kDt);
        EXPECT_FLOAT_EQ(Height(*o), f.height);
        EXPECT_EQ(iterations, f.iterations);
    }
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 3.0f) << "only the height moves";
    EXPECT_FLOAT_EQ(o->transform().localPosition().z, 4.0f);
}

TEST_F(ProceduralAnimationTest, StoppingPutsTheObjectAtTheStartAndAMultiControllerSwitchesAll) {
    GameObject *a = nullptr, *b = nullptr;
    MultiBounceController* multi = nullptr;
    {
        Scene::Build build(scene());
        a = &Create("A");
        b = &Create("B");
        Bounce(*a);
        // Set before the first frame, so B rests at height 2 until the controller switches it on.
        Bounce(*b)._activeByDefault = false;
        multi = &Create("Both").AddComponent<MultiBounceController>();
        multi->_animations = {a->GetComponent<BounceAnimationComponent>(),
                              b->GetComponent<BounceAnimationComponent>()};
    }
    Step(3, kDt);
    EXPECT_FLOAT_EQ(Height(*a), 2.5f);
    EXPECT_FLOAT_EQ(Height(*b), 2.0f) << "inactive by default";
    // No Step runs between this call and the next check: the height must be reset inside the call
    // itself.
    multi->SetActive(false);
    EXPECT_FLOAT_EQ(Height(*a), 2.0f) << "placed at the curve's start at once";
    Step(3, kDt);
    EXPECT_FLOAT_EQ(Height(*a), 2.0f);
    multi->SetActive(true);
    // Both restart from progress 0: the first frame places 2.0, the second 2.25. Had A resumed at
    // its earlier progress, it would stand higher than B.
    Step(2, kDt);
    EXPECT_FLOAT_EQ(Height(*a), 2.25f);
    EXPECT_FLOAT_EQ(Height(*b), 2.25f);
}

TEST_F(ProceduralAnimationTest, ABounceWaitsForItsHolderToKnowTheRestHeight) {
    GameObject* o = nullptr;
    {
        Scene::Build build(scene());
        o = &Create("Late");
        Bounce(*o, /*holderFirst=*/false);
    }
    auto* bounce = o->GetComponent<BounceAnimationComponent>();
    // The bounce comes before its holder, so it can't start by itself; the holder initialises
    // later in this same frame and sets it going.
    Step(1, kDt);
    EXPECT_TRUE(bounce->IsActive()) << "started by the holder's notification";
    // The second frame gives 2.25, just as with the holder first, so waiting costs no frame.
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Height(*o), 2.25f);
}

TEST_F(ProceduralAnimationTest, TheEllipseRunsCounterClockwiseAboutTheScreenCentre) {
    // Odd sizes show that the centre is halved to whole numbers: 1081 gives 540 and 1921 gives
    // 960, not 540.5 and 960.5.
    engine().project().referenceResolution = {1081, 1921};
    CircleAnimationComponent* circle = nullptr;
    {
        Scene::Build build(scene());
        circle = &Create("Dot").AddComponent<CircleAnimationComponent>();
        circle->_speed = std::numbers::pi_v<float>;  // half a turn per second
        circle->_width = 100.0f;
        circle->_height = 50.0f;
    }
    // Each frame turns by pi * 0.25, or 45 degrees, and unlike the bounce the first frame already
    // moves. At 45 degrees x = 540 + 100 * cos = 610.71 and y = 960 + 50 * sin = 995.36; the later
    // rows are 90, 135, 180 and 270 degrees.
    const struct {
        float x, y;
    } after[] = {{540 + 70.7107f, 960 + 35.3553f}, {540, 1010}, {540 - 70.7107f, 960 + 35.3553f},
                 {440, 960}, {540, 910}};
    // The last entry takes two frames at once, passing over 225 degrees to reach 270.
    const int frames[] = {1, 1, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        Step(frames[i], kDt);
        EXPECT_EQ(circle->Center(), Vec3(540, 960, 0));
        const Vec3 p = circle->transform().position();
        EXPECT_NEAR(p.x, after[i].x, 1e-2f) << i;
        EXPECT_NEAR(p.y, after[i].y, 1e-2f) << i;
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST_F(ProceduralAnimationTest, ABlinkGrowsAndShrinksBackExactlyAndIgnoresASecondCall) {
    ScaleComponent* blink = nullptr;
    {
        Scene::Build build(scene());
        GameObject& o = Create("Mark");
        // A rest scale other than 1 tells adding the increment from multiplying by it: the peak is
        // (2 + 1, 2 + 2, 2 + 0) = (3, 4, 2).
        o.transform().SetLocalScale(Vec3(2.0f));
        blink = &o.AddComponent<ScaleComponent>();
        blink->_scaleIncrement = Vec3(1.0f, 2.0f, 0.0f);
        blink->_transitionTime = 0.5f;
    }
    Step(1, kDt);
    auto scale = [&] { return blink->transform().localScale(); };
    blink->Blink();  // grows from e = 0 in the call
    EXPECT_EQ(scale(), Vec3(2.0f));
    // The transition time holds for each direction, so 0.5 s means two frames up and two down.
    // Halfway, x is 2 + 0.5 * 1 = 2.5 and y is 2 + 0.5 * 2 = 3.
    const Vec3 expected[] = {{2.5f, 3.0f, 2.0f}, {3.0f, 4.0f, 2.0f}, {2.5f, 3.0f, 2.0f},
                             {2.0f, 2.0f, 2.0f}};
    for (const Vec3& e : expected) {
        Step(1, kDt);
        // Only the peak equals expected[1], so this runs once, as the blink turns back. A restart
        // here would break the two remaining rows.
        if (e == expected[1]) blink->Blink();  // ignored while one runs
        EXPECT_EQ(scale(), e);
    }
    EXPECT_FALSE(blink->IsBlinking());
    // Further frames show that the ignored call was not kept for later.
    Step(3, kDt);
    EXPECT_EQ(scale(), Vec3(2.0f));
}

TEST_F(ProceduralAnimationTest, TheBounceAndTheBlinkRunOnGameTime) {
    GameObject* coin = nullptr;
    ScaleComponent* blink = nullptr;
    {
        Scene::Build build(scene());
        coin = &Create("Coin");
        Bounce(*coin);
        GameObject& mark = Create("Mark");
        mark.transform().SetLocalScale(Vec3(2.0f));
        blink = &mark.AddComponent<ScaleComponent>();
        blink->_scaleIncrement = Vec3(1.0f, 2.0f, 0.0f);
        blink->_transitionTime = 0.5f;
    }
    // In slow motion a frame of 0.5 s is 0.25 s of game time: the same steps as at full speed.
    engine().time().timeScale = 0.5f;
    // This frame places the bounce at progress 0, so its first movement falls in the same frame as
    // that of the blink started next.
    Step(1, 2 * kDt);
    blink->Blink();
    // On unscaled time the first pass would already show 2.5 and the blink's peak, since 0.5 s
    // would count in full.
    const float heights[] = {2.25f, 2.5f, 2.75f};
    const Vec3 scales[] = {{2.5f, 3.0f, 2.0f}, {3.0f, 4.0f, 2.0f}, {2.5f, 3.0f, 2.0f}};
    for (int i = 0; i < 3; ++i) {
        Step(1, 2 * kDt);
        EXPECT_FLOAT_EQ(Height(*coin), heights[i]) << "frame " << i;
        EXPECT_EQ(blink->transform().localScale(), scales[i]) << "frame " << i;
    }
}

TEST_F(ProceduralAnimationTest, AnObjectAppearsOnceAndDisappearsOnce) {
    GameObject* o = nullptr;
    SmoothAppearComponent* appear = nullptr;
    SmoothDisappearComponent* disappear = nullptr;
    int appeared = 0, disappeared = 0;
    {
        Scene::Build build(scene());
        o = &Create("Prompt");
        // The object must grow back to its own scale, which a value of 1 could not tell from a
        // fixed unit scale.
        o->transform().SetLocalScale(Vec3(1.5f));
        appear = &o->AddComponent<SmoothAppearComponent>();
        appear->_transitionTime = 0.5f;
        appear->_onAppeared.AddListener([&] { ++appeared; });
        disappear = &o->AddComponent<SmoothDisappearComponent>();
        disappear->_transitionTime = 0.5f;
        disappear->_onDisappeared.AddListener([&] { ++disappeared; });
    }
    Step(1, kDt);
    EXPECT_EQ(o->transform().localScale(), Vec3(0.0f)) << "hidden until it appears";
    appear->Appear();
    // The repeated call must neither restart the growth nor raise the event twice, which the sizes
    // and the count below check.
    appear->Appear();
    // Half of 0.5 s gives 0.75, the second frame the full 1.5; the third shows that the size holds
    // after the end.
    const float grown[] = {0.75f, 1.5f, 1.5f};
    for (float g : grown) {
        Step(1, kDt);
        EXPECT_FLOAT_EQ(o->transform().localScale().x, g);
    }
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(o->GetComponent<SmoothAppearComponent>(), nullptr) << "removed once it appeared";

    disappear->Disappear();
    Step(1, kDt);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 0.75f);
    // The first of these frames reaches zero, the second shows that it stays there and the event
    // is not raised again.
    Step(2, kDt);
    EXPECT_EQ(o->transform().localScale(), Vec3(0.0f));
    EXPECT_EQ(disappeared, 1);
    EXPECT_EQ(o->GetComponent<SmoothDisappearComponent>(), nullptr);
    EXPECT_FALSE(o->IsDestroying()) << "the object stays";
}

TEST_F(ProceduralAnimationTest, TheJumpingClipPlaysFromItsStartOrFreezesThere) {
    LegacyAnimation* clip = nullptr;
    SingleAnimationController* jump = nullptr;
    GameObject* pinned = nullptr;
    {
        Scene::Build build(scene());
        GameObject& o = Create("SkinButton");
        clip = &o.AddComponent<LegacyAnimation>();
        LegacyClipState state;
        state.name = "Jumping";
        state.clip.length = 2.0f;
        state.clip.loop = true;
        clip->_clips = {state};
        // With automatic play off, a running clip can only come from the controller.
        clip->_playAutomatically = false;
        jump = &o.AddComponent<SingleAnimationController>();
        jump->_animation = clip;
        // A child of the animated object, so what is held at zero is its pose relative to that
        // parent.
        pinned = &Create("Pinned", &o);
        pinned->AddComponent<KeepZeroPosition>();
        pinned->AddComponent<KeepZeroRotation>();
    }
    Step(2, kDt);
    EXPECT_FLOAT_EQ(clip->Speed("Jumping"), 1.0f) << "played before the first frame";
    EXPECT_GT(clip->Time("Jumping"), 0.0f);
    jump->Stop();
    // Time passes after Stop() to show that the clip is held at 0, not just rewound.
    Step(2, kDt);
    EXPECT_FLOAT_EQ(clip->Time("Jumping"), 0.0f);
    EXPECT_FLOAT_EQ(clip->Speed("Jumping"), 0.0f);
    // Start() sets the speed within the call, so no frame is needed before the check.
    jump->Start();
    EXPECT_FLOAT_EQ(clip->Speed("Jumping"), 1.0f);

    // Moves the child away by hand; one frame must be enough to bring both position and rotation
    // back.
    pinned->transform().SetLocalPosition({1, 2, 3});
    pinned->transform().SetLocalEulerAngles({0, 45, 0});
    Step(1, kDt);
    EXPECT_EQ(pinned->transform().localPosition(), Vec3(0.0f));
    EXPECT_LT(glm::length(pinned->transform().localEulerAngles()), 1e-4f);
}

}  // namespace
}  // namespace tether::game
