// Playing named states: clips drive descendants' poses and component fields, replays start
// over, events fire once per crossing, parameters keep their types.
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Color.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tether::test {

/// A component with an animatable float, a colour and an operation for clip events.
class AnimProbe : public Component {
public:
    // Starts at 1, which is also where its ShowPanel curve ends, so a test that checks only the
    // end value can't tell whether the curve ran.
    float _alpha = 1.0f;
    Color _color{1, 1, 1, 1};
    Vec2 _offset{0.0f};
    Vec3 _spot{0.0f};
    // Not listed in the binding below, so a curve that names it finds no field. The test of
    // refused targets relies on that.
    int pings = 0;
    void Ping() { ++pings; }
    /// Plays "Spin" on the animator beside it (a clip event that changes the state).
    void ToSpin() {
        // Calls back into the animator while it is still handing out the current clip's events.
        // Without an animator on the same object it does nothing.
        if (auto* a = GetComponent<Animator>()) a->Play("Spin", 0);
    }
    TETHER_BINDING(AnimProbe) {
        TETHER_FIELD(_alpha);
        TETHER_FIELD(_color);
        TETHER_FIELD(_offset);
        TETHER_FIELD(_spot);
        TETHER_OP(Ping);
        TETHER_OP(ToSpin);
    }
};
TETHER_REGISTER_COMPONENT(AnimProbe, Component)

namespace {

// Leaves component and field at their defaults, because a transform property is found by the path
// alone.
ClipCurve Curve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    ClipCurve c;
    c.path = std::move(path);
    c.property = property;
    c.curve = std::move(curve);
    return c;
}

// The field may end in a dot and one part, as in "_color.a" or "_offset.y"; the curve then drives
// that part and leaves the rest of the value as it was.
ClipCurve FieldCurve(std::string path, std::string component, std::string field,
                     AnimationCurve curve) {
    ClipCurve c = Curve(std::move(path), AnimatedProperty::Field, std::move(curve));
    c.component = std::move(component);
    c.field = std::move(field);
    return c;
}

class AnimatorTest : public EngineFixture {
protected:
    AnimatorTest() {
        // Raises the limit on a frame's delta so that the steps of 0.25 to 1 s used below reach
        // the animator whole. With a lower limit the expected times and event counts would no
        // longer hold.
        engine().time().maximumDeltaTime = 1.0f;
        // Lives until the constructor returns, so the controller is already filled in when the
        // build scope closes.
        Scene::Build build(scene());
        GameObject& root = Create("Screen");
        panel = &Create("Panel", &root);
        probe = &panel->AddComponent<AnimProbe>();
        // The second probe sits beside the animator and is the one whose pings the tests count:
        // events call operations on the animator's own object, while curves reach the panel's
        // probe by path.
        rootProbe = &root.AddComponent<AnimProbe>();
        animator = &root.AddComponent<Animator>();

        AnimatorState show;
        show.name = "ShowPanel";
        show.clip.curves = {
            Curve("Panel", AnimatedProperty::Scale, AnimationCurve::Linear(0, 0, 0.5f, 1)),
            Curve("Panel", AnimatedProperty::PositionY, AnimationCurve::Linear(0, -100, 0.5f, 0)),
            FieldCurve("Panel", "AnimProbe", "_alpha", AnimationCurve::Linear(0, 0, 0.25f, 1)),
            FieldCurve("Panel", "AnimProbe", "_color.a", AnimationCurve::Linear(0, 0.5f, 0.5f, 1)),
            // One axis of a vector field (a screen object's anchored position moves this way).
            FieldCurve("Panel", "AnimProbe", "_offset.y", AnimationCurve::Linear(0, 0, 0.5f, 40)),
            FieldCurve("Panel", "AnimProbe", "_spot.z", AnimationCurve::Linear(0, 0, 0.5f, -8))};
        // In steps of 0.25 s the first event belongs to the start and the second to the second
        // step, which covers 0.25 to 0.5 s.
        show.clip.events = {{0.0f, "Ping"}, {0.3f, "Ping"}};
        AnimatorState spin;
        spin.name = "Spin";
        spin.clip.loop = true;
        spin.clip.length = 1.0f;
        // An empty path means the animator's own object, so this curve turns the root and not the
        // panel.
        spin.clip.curves = {
            Curve("", AnimatedProperty::RotationY, AnimationCurve::Linear(0, 0, 1, 90))};
        spin.clip.events = {{0.5f, "Ping"}};
        AnimatorLayer layer;
        layer.states = {show, spin};
        // The order matters: the test of extreme speeds edits Spin as states[1] of layer 0.
        animator->_controller.layers = {layer};
        animator->_controller.parameters = {{"isRunning", AnimatorParameterType::Bool, 0},
                                            {"shoot", AnimatorParameterType::Trigger, 0},
                                            {"speed", AnimatorParameterType::Float, 2.5f}};
    }
    GameObject* panel;
    AnimProbe* probe;
    AnimProbe* rootProbe;
    Animator* animator;
};

TEST_F(AnimatorTest, PlayingAStateDrivesTheDescendantFromItsBeginning) {
    Step();
    ASSERT_TRUE(animator->Play("ShowPanel", 0));
    // The first pose is applied at once, before any frame passes.
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, -100.0f);
    // Halfway through the 0.5 s curves: scale 0.5, height -50, offset 20, spot -4, and colour
    // alpha 0.5 + 0.5 * 0.5 = 0.75. The _alpha curve is only 0.25 s long, so it has already
    // reached 1.
    Step(1, 0.25f);
    EXPECT_NEAR(panel->transform().localScale().z, 0.5f, 1e-5f);
    EXPECT_NEAR(panel->transform().localPosition().y, -50.0f, 1e-4f);
    EXPECT_NEAR(probe->_alpha, 1.0f, 1e-5f);
    EXPECT_NEAR(probe->_color.a, 0.75f, 1e-5f);
    EXPECT_EQ(probe->_offset, Vec2(0.0f, 20.0f)) << "the other axis is left alone";
    EXPECT_EQ(probe->_spot, Vec3(0.0f, 0.0f, -4.0f));
    Step(4, 0.25f);  // past the end: the last pose holds
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "ShowPanel");
}

TEST_F(AnimatorTest, PlayingAgainRestartsTheStateAndItsEvents) {
    Step();
    animator->Play("ShowPanel", 0);
    // One second passes both events, at 0 and at 0.3 s, which makes the two pings.
    Step(4, 0.25f);
    EXPECT_EQ(rootProbe->pings, 2);
    animator->Play("ShowPanel", 0);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.0f);
    Step(1, 0.25f);
    EXPECT_EQ(rootProbe->pings, 3);  // the event at 0 fires again; the one at 0.3 not yet
    // Replaying the state that is already current counts as entering it again.
    EXPECT_EQ(animator->StatesEntered(), 2);
}

TEST_F(AnimatorTest, LoopingClipsWrapAndFireTheirEventsEachLap) {
    Step();
    animator->Play("Spin", 0);
    // The event at 0.5 s is crossed once, as its next crossing would be at 1.5 s. The angle
    // follows the wrapped time: 0.25 of 90 degrees is 22.5.
    Step(5, 0.25f);  // 1.25 s: one lap and a quarter
    EXPECT_NEAR(animator->CurrentStateTime(), 0.25f, 1e-5f);
    EXPECT_NEAR(animator->gameObject().transform().localEulerAngles().y, 22.5f, 1e-3f);
    EXPECT_EQ(rootProbe->pings, 1);
    Step(1, 1.0f);  // a whole lap in one frame crosses the event once more
    EXPECT_EQ(rootProbe->pings, 2);
}

TEST_F(AnimatorTest, ExtremeClipLengthsAndSpeedsWrapInOneStepAndCallEventsAFewTimesAtMost) {
    struct Case {
        const char* what;
        float length, speed, dt;
        float time;        // where in the clip the frame ends (negative: anywhere)
        int fewest, most;  // events called in that frame, one in the middle of the clip
    };
    const Case cases[] = {
        {"tiny looping clip", 1e-30f, 1.0f, 0.25f, -1.0f, 4, 5},
        {"huge speed", 1.0f, 1e30f, 0.25f, 0.0f, 4, 4},
        {"huge speed backwards", 1.0f, -1e30f, 0.25f, 0.0f, 0, 0},
        {"speed past a float", 1.0f, 3e38f, 1.0f, 0.0f, 4, 4},
        {"infinite speed", 1.0f, INFINITY, 1.0f, 0.0f, 0, 0},
        {"three laps in a frame", 1.0f, 3.3f, 1.0f, 0.3f, 3, 3},
        {"ten laps in a frame", 1.0f, 10.3f, 1.0f, 0.3f, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A reference into the live controller, so the edits must come before Play. From the
        // second case on, Spin is still playing from the case before.
        AnimatorState& spin = animator->_controller.layers[0].states[1];
        spin.clip.length = c.length;
        spin.clip.events = {{c.length / 2, "Ping"}};
        spin.speed = c.speed;
        Step();
        animator->Play("Spin", 0);
        // Read after Step and Play, since that Step may itself call the event on the state left
        // over from the previous case.
        const int before = rootProbe->pings;
        Step(1, c.dt);  // finishes: the wrap is a remainder, not a count of laps
        const float t = animator->CurrentStateTime();
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, c.length);
        // The tiny clip has no expected time: 0.25 s divided by 1e-30 leaves a remainder that is
        // all rounding, so only the range is checked.
        if (c.time >= 0.0f) {
            EXPECT_NEAR(t, c.time, 1e-3f);
        }
        EXPECT_GE(rootProbe->pings - before, c.fewest);
        EXPECT_LE(rootProbe->pings - before, c.most);
    }
}

// The 0.5 s frame spans both of Chain's events. The one at 0.2 s switches to Spin, which drops the
// one at 0.4 s, and the 0.3 s left of the frame is not carried into Spin.
TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateHandsTheLayerOver) {
    Step();
    AnimatorState chain;
    chain.name = "Chain";
    chain.clip.length = 1.0f;
    chain.clip.events = {{0.2f, "ToSpin"}, {0.4f, "Ping"}};
    animator->controller().layers[0].states.push_back(chain);  // edited while nothing plays
    animator->Play("Chain", 0);
    Step(1, 0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Spin");
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.0f);  // Spin starts from its beginning
    EXPECT_EQ(rootProbe->pings, 0);                       // the rest of Chain never fired
    // Ends exactly on Spin's event at 0.5 s, which shows that an event at the end of a frame's
    // span belongs to that frame.
    Step(1, 0.5f);
    EXPECT_EQ(rootProbe->pings, 1);  // Spin's own event at 0.5
}

TEST_F(AnimatorTest, UnknownStatesAndTargetsAreRefusedWithWarnings) {
    Step();
    LogCapture capture;
    EXPECT_FALSE(animator->Play("NoSuchState", 0));
    EXPECT_FALSE(animator->Play("ShowPanel", 3));
    // No state of this controller starts by itself, so after two refused plays the name is still
    // empty.
    EXPECT_EQ(animator->CurrentStateName(), "");
    AnimatorState broken;
    broken.name = "Broken";
    // Five of these six curves have no target: a missing child, an unknown field, an unregistered
    // member, a z on a Vec2, and an x on a colour, whose parts go by other names such as a.
    broken.clip.curves = {
        Curve("Missing", AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 0, 1, 1)),
        FieldCurve("Panel", "AnimProbe", "_nothing", AnimationCurve::Linear(0, 0, 1, 1)),
        FieldCurve("Panel", "AnimProbe", "pings", AnimationCurve::Linear(0, 0, 1, 1)),
        FieldCurve("Panel", "AnimProbe", "_offset.z", AnimationCurve::Linear(0, 0, 1, 1)),
        FieldCurve("Panel", "AnimProbe", "_color.x", AnimationCurve::Linear(0, 0, 1, 1)),
        Curve("Panel", AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 2, 1, 2))};
    animator->controller().layers[0].states.push_back(broken);
    EXPECT_TRUE(animator->Play("Broken", 0));
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 2.0f);  // the good curve still plays
    // Two refused plays and five curves without a target make seven warnings.
    EXPECT_GE(capture.Count(LogLevel::Warning), 7);
}

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndTypes) {
    Step();
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    animator->SetBool("isRunning", true);
    animator->SetTrigger("shoot");
    EXPECT_TRUE(animator->GetBool("isRunning"));
    EXPECT_TRUE(animator->IsTriggerSet("shoot"));
    animator->ResetTrigger("shoot");
    EXPECT_FALSE(animator->IsTriggerSet("shoot"));
    LogCapture capture;
    // A refused write must leave the old value alone, so the Bool is still true afterwards.
    animator->SetFloat("isRunning", 3.0f);  // wrong type: refused
    EXPECT_TRUE(animator->GetBool("isRunning"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    for (int i = 0; i < 3; ++i) animator->SetBool("notAuthoredYet", true);  // kept, warned once
    EXPECT_TRUE(animator->GetBool("notAuthoredYet"));
    // The total is one for the wrong type and one for the unknown name, however often that name is
    // set.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
}

TEST_F(AnimatorTest, TheOpIsReachableByName) {
    Step();
    const ComponentType* type = TypeRegistry::Instance().Find("Animator");
    ASSERT_NE(type, nullptr);
    const OpInfo* play = type->FindOp("Play");
    ASSERT_NE(play, nullptr);
    // Wrapped as std::string because a bare literal would put a const char* into the std::any.
    std::any arg = std::string("ShowPanel");
    play->invoke(*animator, &arg);
    EXPECT_EQ(animator->CurrentStateName(), "ShowPanel");
}

TEST_F(AnimatorTest, AnInactiveAnimatorHoldsItsPose) {
    Step();
    animator->Play("ShowPanel", 0);
    animator->gameObject().SetActive(false);
    // One second would carry ShowPanel past its 0.5 s end if the inactive animator still advanced.
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.0f);
}

}  // namespace
}  // namespace tether::test
