// Moving between states on parameter conditions: each kind of condition, triggers consumed
// by the transition that takes them, transitions from any state, exit times and crossfades.
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace tether::test {
namespace {

// Builds small animator controllers in code, steps the engine and checks which state is current
// and where the animated hand stands. Each state holds the hand at an x of its own, so the hand's
// position tells which state is showing, and a value in between shows how far a crossfade has
// come. A test links states with To(), hands them to Make(), then alternates parameter changes
// with steps. The parameters have to be set before the step that should react to them.
AnimatorState State(std::string name, float x, bool loop = false) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip.length = 1.0f;
    s.clip.loop = loop;
    ClipCurve c;
    c.path = "Arm/Hand";
    c.property = AnimatedProperty::PositionX;
    // Both keys carry the same value, so the pose does not depend on the state's time and a blend
    // between two states gives a plain weighted average.
    c.curve = AnimationCurve::Linear(0, x, 1, x);
    s.clip.curves = {c};
    return s;
}

// The default duration of 0 makes a cut: the destination's pose shows in the very step that takes
// the transition. Exit time and self-transition are left for the caller to set on the returned
// value.
AnimatorTransition To(std::string destination, std::vector<AnimatorCondition> conditions,
                      float duration = 0.0f) {
    AnimatorTransition t;
    t.destination = std::move(destination);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

class TransitionTest : public EngineFixture {
protected:
    static constexpr float kDt = 0.1f;
    TransitionTest() { engine().time().maximumDeltaTime = 1.0f; }

    /// An object whose animator plays `states` (the first one by default) on its Arm/Hand.
    Animator& Make(std::vector<AnimatorState> states,
                   std::vector<AnimatorTransition> anyState = {}) {
        // The build stays open until the function returns, so the controller below is complete
        // before the animator wakes and reads it.
        Scene::Build build(scene());
        // The counter keeps the root names apart when one test makes several animators in the same
        // scene.
        GameObject& root = Create("Enemy" + std::to_string(++_made));
        // Each call points `hand` at the newest object, so HandX() reads the animator made last.
        hand = &Create("Hand", &Create("Arm", &root));
        Animator& a = root.AddComponent<Animator>();
        AnimatorLayer layer;
        // The name has to be taken before the next line moves the states away. The list must not
        // be empty, as front() needs an element.
        layer.defaultState = states.front().name;
        layer.states = std::move(states);
        layer.anyStateTransitions = std::move(anyState);
        a._controller.layers = {layer};
        // All four parameters start at 0, that is false or not set, so an IfNot condition on
        // "flag" holds from the start.
        a._controller.parameters = {{"flag", AnimatorParameterType::Bool, 0},
                                    {"shoot", AnimatorParameterType::Trigger, 0},
                                    {"speed", AnimatorParameterType::Float, 0},
                                    {"phase", AnimatorParameterType::Int, 0}};
        return a;
    }
    float HandX() const { return hand->transform().localPosition().x; }

    GameObject* hand = nullptr;
    int _made = 0;
};

// `set` prepares the parameters after the animator has been made; `taken` says whether a single
// step must then lead from A to B.
struct ConditionCase {
    const char* label;
    AnimatorCondition condition;
    std::function<void(Animator&)> set;
    bool taken;
};

TEST_F(TransitionTest, EachKindOfConditionDecidesTheTransition) {
    const std::vector<ConditionCase> cases = {
        {"bool true",
         {"flag", ConditionMode::If, 0},
         [](Animator& a) { a.SetBool("flag", true); },
         true},
        {"bool still false", {"flag", ConditionMode::If, 0}, [](Animator&) {}, false},
        {"bool false", {"flag", ConditionMode::IfNot, 0}, [](Animator&) {}, true},
        {"bool not false",
         {"flag", ConditionMode::IfNot, 0},
         [](Animator& a) { a.SetBool("flag", true); },
         false},
        {"trigger set",
         {"shoot", ConditionMode::If, 0},
         [](Animator& a) { a.SetTrigger("shoot"); },
         true},
        {"trigger reset",
         {"shoot", ConditionMode::If, 0},
         [](Animator& a) {
             a.SetTrigger("shoot");
             a.ResetTrigger("shoot");
         },
         false},
        {"float above",
         {"speed", ConditionMode::Greater, 1},
         [](Animator& a) { a.SetFloat("speed", 1.5f); },
         true},
        {"float at threshold is not above",
         {"speed", ConditionMode::Greater, 1},
         [](Animator& a) { a.SetFloat("speed", 1.0f); },
         false},
        {"float below",
         {"speed", ConditionMode::Less, 1},
         [](Animator& a) { a.SetFloat("speed", 0.5f); },
         true},
        {"float at threshold is not below",
         {"speed", ConditionMode::Less, 1},
         [](Animator& a) { a.SetFloat("speed", 1.0f); },
         false},
        {"int equal",
         {"phase", ConditionMode::Equals, 2},
         [](Animator& a) { a.SetInteger("phase", 2); },
         true},
        {"int other",
         {"phase", ConditionMode::Equals, 2},
         [](Animator& a) { a.SetInteger("phase", 3); },
         false},
        {"int not equal",
         {"phase", ConditionMode::NotEqual, 2},
         [](Animator& a) { a.SetInteger("phase", 3); },
         true},
        {"int equal is not different",
         {"phase", ConditionMode::NotEqual, 2},
         [](Animator& a) { a.SetInteger("phase", 2); },
         false},
        {"int above",
         {"phase", ConditionMode::Greater, 2},
         [](Animator& a) { a.SetInteger("phase", 3); },
         true},
        {"unknown parameter never holds",
         {"nothing", ConditionMode::IfNot, 0},
         [](Animator&) {},
         false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.label);
        AnimatorState from = State("A", 0);
        from.transitions = {To("B", {c.condition})};
        LogCapture quiet;  // the unknown parameter is warned about
        // Animators of earlier cases stay in the scene and are stepped too, but `a` and `hand`
        // belong to this case alone.
        Animator& a = Make({from, State("B", 10)});
        c.set(a);
        Step(1, kDt);
        // State and pose are checked together: a cut must show B's 10 in the same step, and a
        // refused transition must leave A's 0.
        EXPECT_EQ(a.CurrentStateName(), c.taken ? "B" : "A");
        EXPECT_FLOAT_EQ(HandX(), c.taken ? 10.0f : 0.0f);
    }
}

TEST_F(TransitionTest, ATriggerIsConsumedByTheTransitionThatTakesIt) {
    AnimatorState a = State("A", 0), b = State("B", 10);
    // Both directions listen to the same trigger, so a trigger that survived its transition would
    // send B straight back to A.
    a.transitions = {To("B", {{"shoot", ConditionMode::If, 0}})};
    b.transitions = {To("A", {{"shoot", ConditionMode::If, 0}})};
    Animator& animator = Make({a, b});
    Step(1, kDt);
    animator.SetTrigger("shoot");
    Step(1, kDt);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    EXPECT_FALSE(animator.IsTriggerSet("shoot"));
    Step(5, kDt);  // one shot, one transition: B does not bounce back to A
    EXPECT_EQ(animator.CurrentStateName(), "B");
    // Entering the default state counts as well: A, then B.
    EXPECT_EQ(animator.StatesEntered(), 2);
    animator.SetTrigger("shoot");
    Step(1, kDt);
    EXPECT_EQ(animator.CurrentStateName(), "A");
}

TEST_F(TransitionTest, ATriggerNobodyTakesStaysSet) {
    AnimatorState a = State("A", 0), b = State("B", 10);
    a.transitions = {To("B", {{"flag", ConditionMode::If, 0}})};
    b.transitions = {To("C", {{"shoot", ConditionMode::If, 0}})};
    Animator& animator = Make({a, b, State("C", 20)});
    Step(1, kDt);
    animator.SetTrigger("shoot");  // A does not listen to it
    // The trigger has to outlive several steps in which no transition out of the current state
    // asks for it.
    Step(3, kDt);
    EXPECT_TRUE(animator.IsTriggerSet("shoot"));
    animator.SetBool("flag", true);
    Step(1, kDt);  // A -> B
    Step(1, kDt);  // B takes the waiting trigger
    EXPECT_EQ(animator.CurrentStateName(), "C");
    EXPECT_FALSE(animator.IsTriggerSet("shoot"));
}

TEST_F(TransitionTest, AnyStateTransitionsLeaveEveryStateAndComeFirst) {
    AnimatorState a = State("A", 0), b = State("B", 10);
    a.transitions = {To("B", {{"flag", ConditionMode::If, 0}})};
    b.transitions = {To("A", {{"flag", ConditionMode::IfNot, 0}})};
    // With "speed" at 0 the any-state transition stays out of the way until the test raises it
    // above 5.
    Animator& animator =
        Make({a, b, State("C", 20)}, {To("C", {{"speed", ConditionMode::Greater, 5}})});
    Step(1, kDt);
    animator.SetBool("flag", true);
    Step(1, kDt);
    ASSERT_EQ(animator.CurrentStateName(), "B");
    animator.SetFloat("speed", 6);
    animator.SetBool("flag", false);  // B's own way back to A loses to the any-state one
    Step(1, kDt);
    EXPECT_EQ(animator.CurrentStateName(), "C");
    // The count is taken after C was entered. Since 6 > 5 goes on holding, a transition that
    // restarted its own state would raise it with each step.
    const int entered = animator.StatesEntered();
    Step(5, kDt);  // still true, yet C is not restarted every frame
    EXPECT_EQ(animator.StatesEntered(), entered);
    EXPECT_FLOAT_EQ(HandX(), 20.0f);
}

TEST_F(TransitionTest, AnAnyStateTransitionMayRestartItsStateWhenAllowed) {
    AnimatorTransition hit = To("B", {{"shoot", ConditionMode::If, 0}});
    // This lifts the rule that an any-state transition is passed over while its destination is
    // already the current state.
    hit.canTransitionToSelf = true;
    Animator& animator = Make({State("A", 0), State("B", 10)}, {hit});
    Step(1, kDt);
    for (int shot = 0; shot < 3; ++shot) {
        animator.SetTrigger("shoot");
        // The first step takes the trigger and enters B at time 0, the second moves B on by kDt.
        // That is why the state's time ends at 0.1 and not at 0.2 or more.
        Step(2, kDt);
    }
    EXPECT_EQ(animator.CurrentStateName(), "B");
    EXPECT_EQ(animator.StatesEntered(), 4);  // A, then B once per trigger
    EXPECT_NEAR(animator.CurrentStateTime(), kDt, 1e-5f);
}

TEST_F(TransitionTest, ExitTimesWaitForTheClipAndStillNeedTheirConditions) {
    AnimatorState a = State("A", 0, true);
    AnimatorTransition later = To("B", {});
    // An exit time can stand in for a condition, so this transition is valid with an empty
    // condition list.
    later.hasExitTime = true;
    later.exitTime = 1.5f;  // one and a half laps of the looping clip
    a.transitions = {later};
    AnimatorState b = State("B", 10);
    AnimatorTransition guarded = To("C", {{"flag", ConditionMode::If, 0}});
    guarded.hasExitTime = true;
    guarded.exitTime = 0.5f;
    b.transitions = {guarded};
    Animator& animator = Make({a, b, State("C", 20)});
    // Fourteen steps bring the clip to 1.4 laps at most, short of 1.5; two more carry it past. The
    // wrap at the end of the first lap must not reset what the exit time is compared with.
    Step(14, kDt);
    EXPECT_EQ(animator.CurrentStateName(), "A");
    Step(2, kDt);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    animator.SetBool("flag", true);
    // B was entered on the last step or the one before, so three more steps leave it at 0.3 or
    // 0.4, below its exit time of 0.5. The next three bring it to at least 0.6.
    Step(3, kDt);  // the condition holds, the exit time has not come
    EXPECT_EQ(animator.CurrentStateName(), "B");
    Step(3, kDt);
    EXPECT_EQ(animator.CurrentStateName(), "C");
}

TEST_F(TransitionTest, ACrossfadeBlendsThePoseOverItsDuration) {
    AnimatorState a = State("A", 0);
    a.transitions = {To("B", {{"flag", ConditionMode::If, 0}}, 0.4f)};
    Animator& animator = Make({a, State("B", 10)});
    Step(1, kDt);
    animator.SetBool("flag", true);
    Step(1, kDt);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(HandX(), 0.0f);  // the fade starts from the pose that was showing
    // Two steps are 0.2 s of a 0.4 s fade: half of the way from 0 to 10. Two more complete it.
    Step(2, kDt);
    EXPECT_NEAR(HandX(), 5.0f, 1e-4f);
    Step(2, kDt);
    EXPECT_FLOAT_EQ(HandX(), 10.0f);
    EXPECT_FALSE(animator.IsInTransition());
    // A fade asked for between steps already counts the next step in full: 0.1 s of 0.2 s puts the
    // hand halfway from 10 to 0. The one taken inside a step above began at weight zero.
    ASSERT_TRUE(animator.CrossFade("A", 0.2f));
    Step(1, kDt);
    EXPECT_NEAR(HandX(), 5.0f, 1e-4f);
}

TEST_F(TransitionTest, TransitionsThatCanNeverWorkAreNamedAndIgnored) {
    AnimatorState a = State("A", 0);
    // Four separate mistakes: an unknown destination, an unknown parameter, a Bool compared with
    // Greater, and a transition with neither condition nor exit time.
    a.transitions = {To("Nowhere", {{"flag", ConditionMode::IfNot, 0}}),
                     To("B", {{"missing", ConditionMode::If, 0}}),
                     To("B", {{"flag", ConditionMode::Greater, 0}}), To("B", {})};
    LogCapture capture;
    Animator& animator = Make({a, State("B", 10)});
    // The warnings are expected as soon as Make() returns, before any step.
    EXPECT_TRUE(capture.Contains("Nowhere"));
    EXPECT_TRUE(capture.Contains("missing"));
    EXPECT_TRUE(capture.Contains("cannot be tested that way"));
    EXPECT_TRUE(capture.Contains("needs a condition or an exit time"));
    // "flag" is false, so the condition of the transition to "Nowhere" does hold; only its being
    // ignored keeps A current.
    Step(3, kDt);
    EXPECT_EQ(animator.CurrentStateName(), "A");
}

TEST_F(TransitionTest, ACrossfadeCutShortBlendsOnFromThePoseOnShow) {
    AnimatorState a = State("A", 0), b = State("B", 10);
    a.transitions = {To("B", {{"flag", ConditionMode::If, 0}}, 0.4f)};
    b.transitions = {To("C", {{"shoot", ConditionMode::If, 0}}, 0.4f)};
    Animator& animator = Make({a, b, State("C", 20)});
    Step(1, kDt);
    animator.SetBool("flag", true);
    // The first of these steps starts the fade at weight zero, the other two bring it to 0.2 of
    // 0.4 s.
    Step(3, kDt);  // B is halfway in
    ASSERT_NEAR(HandX(), 5.0f, 1e-4f);
    animator.SetTrigger("shoot");
    Step(1, kDt);  // C takes over with B still fading in
    EXPECT_EQ(animator.CurrentStateName(), "C");
    EXPECT_NEAR(HandX(), 7.5f, 1e-4f);  // B's fade went on to 7.5 this frame; C starts there
    // Half of C's fade gives 7.5 + (20 - 7.5) / 2 = 13.75. Starting from B's full pose would give
    // 15 here, and a jump on screen.
    Step(2, kDt);
    EXPECT_NEAR(HandX(), 13.75f, 1e-4f);  // halfway from the held 7.5 to C's 20
}

/// Sets a flag on the animator beside it while the scene wakes, before the animator's Awake.
class EarlySetter : public Component {
protected:
    void Awake() override { GetComponent<Animator>()->SetBool("flag", true); }
};

TEST_F(TransitionTest, AFlagSetBeforeTheAnimatorWakesIsKept) {
    AnimatorState a = State("A", 0);
    a.transitions = {To("B", {{"flag", ConditionMode::If, 0}})};
    Animator* animator = nullptr;
    {
        // The inner block ends the build, which wakes the scene; the checks after it see the
        // animator awake.
        Scene::Build build(scene());
        GameObject& root = Create("Player");
        hand = &Create("Hand", &Create("Arm", &root));
        // Added before the animator so that its Awake runs first. By then both components exist,
        // so its GetComponent finds the animator.
        root.AddComponent<EarlySetter>();
        animator = &root.AddComponent<Animator>();
        AnimatorLayer layer;
        layer.defaultState = "A";
        layer.states = {a, State("B", 10)};
        animator->_controller.layers = {layer};
        animator->_controller.parameters = {{"flag", AnimatorParameterType::Bool, 0}};
    }
    // Waking must not put the parameter back to its default of 0.
    EXPECT_TRUE(animator->GetBool("flag"));
    Step(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "B");
}

}  // namespace
}  // namespace tether::test
