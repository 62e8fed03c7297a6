// Gates, levers and flags: start poses, timed moves, interruptions and completion events.
#include "engine/core/Transform.h"
#include "game/gameplay/mechanisms/FlagComponent.h"
#include "game/gameplay/mechanisms/GateComponent.h"
#include "game/gameplay/mechanisms/LeverComponent.h"
#include "tests/game/mechanisms/RegistryAccess.h"
#include "tests/support/Fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tether::game {
namespace {

using test::CallOp;
using test::FieldOf;

// Drives gates, flags and levers through whole frames and checks their pose and completion events
// after each stretch. The fixtures build a component, write its level fields by registered name
// and attach listeners that record events; a first Step then lets it take its start pose before a
// move is asked for. Moves advance only with Step, except that zero or negative times finish
// inside the call. With 0.1 s frames a 0.5 s move ends around the fifth frame, so checks fall
// clearly before or after that frame, where rounding cannot decide the result.
constexpr float kDt = 0.1f;

class MechanismMovesTest : public test::EngineFixture {
protected:
    // The scene goes before the members its listeners write to.
    void TearDown() override { _engine.reset(); }
    // Fields are written before the next Step, because the gate works out its start pose from them
    // on its first frame. A caller can still overwrite a field until then.
    GateComponent& MakeGate(Vec3 position, float transitionTime, bool openedOnStart = false) {
        GameObject& go = Create("Gate");
        go.transform().SetPosition(position);
        auto& gate = go.AddComponent<GateComponent>();
        FieldOf<float>(gate, "_transitionTime") = transitionTime;
        FieldOf<bool>(gate, "_openedOnStart") = openedOnStart;
        // The counter belongs to the fixture, so gates made in one test add to the same total.
        FieldOf<WiredEvent<>>(gate, "_onGateOpened").AddListener([this] { ++opened; });
        return gate;
    }
    float Height(Component& c) { return c.transform().position().y; }

    int opened = 0;
};

// The open height is -y - 1: a gate at 2.5 opens to -3.5, and one at -0.5 has the same height open
// and closed.
TEST_F(MechanismMovesTest, GateOpensToMirroredHeightOneUnitLower) {
    struct Case {
        float y, openY;
    };
    for (Case c : {Case{1.0f, -2.0f}, Case{0.0f, -1.0f}, Case{2.5f, -3.5f}, Case{-0.5f, -0.5f}}) {
        GateComponent& gate = MakeGate({3.0f, c.y, -4.0f}, 0.5f);
        // Level data may hold stale positions; the gate's own pose replaces them.
        FieldOf<Vec3>(gate, "_openPosition") = Vec3(9.0f);
        Step(1, kDt);
        EXPECT_EQ(gate.ClosePosition(), Vec3(3.0f, c.y, -4.0f)) << "gate at " << c.y;
        EXPECT_EQ(gate.OpenPosition(), Vec3(3.0f, c.openY, -4.0f)) << "gate at " << c.y;
        EXPECT_FLOAT_EQ(Height(gate), c.y) << "a closed gate stays where it stands";
    }
}

// Taking the open pose at start is not a completed move, so listeners hear nothing.
TEST_F(MechanismMovesTest, GateOpenedOnStartStandsOpenWithoutEvent) {
    GateComponent& gate = MakeGate({0, 1, 0}, 0.5f, true);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Height(gate), -2.0f);
    EXPECT_EQ(opened, 0);
}

TEST_F(MechanismMovesTest, GateOpenTakesTheFullTimeAndRaisesOnce) {
    GateComponent& gate = MakeGate({0, 1, 0}, 0.5f);
    Step(1, kDt);
    CallOp(gate, "Open");
    EXPECT_FLOAT_EQ(Height(gate), 1.0f) << "the first frame of a move shows the start pose";
    Step(2, kDt);
    // The call itself counts one frame's time, so two frames later the gate is at t = 0.4.
    EXPECT_NEAR(Height(gate), 1.0f - 3.0f * 0.4f, 1e-4f);
    // Four frames give t = 0.8, still moving; the next two pass 0.5 s and complete the move.
    Step(2, kDt);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(gate.IsMoving());
    Step(2, kDt);
    EXPECT_FLOAT_EQ(Height(gate), -2.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(gate.IsMoving());
    // A further second of frames shows that the completion is reported once and not on each frame
    // spent open.
    Step(10, kDt);
    EXPECT_EQ(opened, 1);
}

TEST_F(MechanismMovesTest, CloseDuringOpenReversesFromTheCurrentHeightAndSilencesTheOpen) {
    GateComponent& gate = MakeGate({0, 1, 0}, 0.5f);
    Step(1, kDt);
    gate.Open();
    // Three frames put the gate at t = 0.6, so midway is about 1 - 3 * 0.6 = -0.8.
    Step(3, kDt);
    const float midway = Height(gate);
    ASSERT_LT(midway, 1.0f);
    ASSERT_GT(midway, -2.0f);
    gate.Close();
    // The new move starts from the current height; starting from the fully open pose would make
    // the gate jump to -2.
    EXPECT_FLOAT_EQ(Height(gate), midway);
    Step(1, kDt);
    EXPECT_GT(Height(gate), midway) << "the gate turns back at once";
    Step(10, kDt);
    EXPECT_FLOAT_EQ(Height(gate), 1.0f);
    EXPECT_EQ(opened, 0) << "neither the interrupted open nor the close raises";

    // And back again: an open interrupting a close ends with the open event.
    gate.Open();
    Step(2, kDt);
    gate.Close();
    Step(1, kDt);
    gate.Open();
    // Of the two opens in this second part only the last runs to its end, hence a count of one.
    Step(10, kDt);
    EXPECT_FLOAT_EQ(Height(gate), -2.0f);
    EXPECT_EQ(opened, 1);
}

// The move is timed even when start and end heights are equal: no event at 0.3 s, one by 0.6 s.
TEST_F(MechanismMovesTest, OpeningAnOpenGateWaitsTheFullTimeAndRaisesAgain) {
    GateComponent& gate = MakeGate({0, 1, 0}, 0.5f, true);
    Step(1, kDt);
    gate.Open();
    Step(3, kDt);
    EXPECT_FLOAT_EQ(Height(gate), -2.0f);
    EXPECT_EQ(opened, 0);
    Step(3, kDt);
    EXPECT_EQ(opened, 1);
}

TEST_F(MechanismMovesTest, ZeroOrNegativeTimeCompletesInsideTheCall) {
    for (float t : {0.0f, -1.0f}) {
        // Both rounds share the fixture's counter, so it is cleared for the exact count below.
        opened = 0;
        GateComponent& gate = MakeGate({0, 1, 0}, t);
        Step(1, kDt);
        gate.Open();
        EXPECT_FLOAT_EQ(Height(gate), -2.0f);
        EXPECT_EQ(opened, 1);
        EXPECT_FALSE(gate.IsMoving());

        GameObject& flagGo = Create("Flag");
        auto& flag = flagGo.AddComponent<FlagComponent>();
        FieldOf<float>(flag, "_transitionTime") = t;
        FieldOf<float>(flag, "_destinationY") = 4.0f;
        int raised = 0;
        FieldOf<WiredEvent<>>(flag, "_onFlagRaised").AddListener([&] { ++raised; });
        // No frame has run since the flag was added, so raising must work before its first update.
        flag.Raise();
        EXPECT_FLOAT_EQ(Height(flag), 4.0f);
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(MechanismMovesTest, ACompletionListenerMayStartTheNextMove) {
    // A zero-time open whose event closes the gate again: the close must stay cancellable.
    GateComponent& gate = MakeGate({0, 1, 0}, 0.0f);
    Step(1, kDt);
    FieldOf<float>(gate, "_transitionTime") = 0.0f;
    // This listener relies on running after the one from MakeGate, which has already counted the
    // open. The first open therefore sees opened == 1 and closes the gate; the second sees 2 and
    // leaves it open.
    FieldOf<WiredEvent<>>(gate, "_onGateOpened").AddListener([&] {
        // Gives the close a duration; with zero time it would finish inside the event and leave no
        // running move to check.
        FieldOf<float>(gate, "_transitionTime") = 0.5f;
        if (opened == 1) gate.Close();
    });
    gate.Open();
    EXPECT_TRUE(gate.IsMoving()) << "the close started by the listener is the running move";
    Step(2, kDt);
    // Two frames into the close the gate is near -0.8. If the close were not stopped, it would go
    // on pulling the gate up against this open.
    gate.Open();  // stops that close
    const float at = Height(gate);
    Step(10, kDt);
    EXPECT_FLOAT_EQ(Height(gate), -2.0f);
    EXPECT_LT(Height(gate), at);
    EXPECT_EQ(opened, 2);
}

TEST_F(MechanismMovesTest, MovesFollowTheTimeScale) {
    GateComponent& gate = MakeGate({0, 1, 0}, 0.5f);
    Step(1, kDt);
    engine().time().timeScale = 0.5f;
    // One frame passes at the new scale first, since a move counts the current frame's time when
    // it is called.
    Step(1, kDt);
    gate.Open();
    Step(6, kDt);  // 0.3 s of game time
    EXPECT_EQ(opened, 0);
    EXPECT_GT(Height(gate), -2.0f);
    // Twelve frames at half speed make 0.6 s. Unscaled, the first six alone would have been enough
    // to open the gate.
    Step(6, kDt);
    EXPECT_EQ(opened, 1);
}

TEST_F(MechanismMovesTest, FlagRisesToItsHeightKeepingItsGroundPosition) {
    GameObject& go = Create("Flag");
    go.transform().SetPosition({2, 0.5f, 7});
    auto& flag = go.AddComponent<FlagComponent>();
    FieldOf<float>(flag, "_transitionTime") = 1.0f;
    FieldOf<float>(flag, "_destinationY") = 3.0f;
    int raised = 0;
    FieldOf<WiredEvent<>>(flag, "_onFlagRaised").AddListener([&] { ++raised; });
    Step(1, kDt);
    CallOp(flag, "Raise");
    // Four frames of a one-second move give t = 0.4, so the flag is at 0.5 + 2.5 * 0.4 = 1.5.
    Step(4, kDt);
    EXPECT_NEAR(Height(flag), 0.5f + 2.5f * 0.4f, 1e-4f);
    EXPECT_EQ(raised, 0);
    Step(8, kDt);
    EXPECT_EQ(go.transform().position(), Vec3(2, 3, 7));
    EXPECT_EQ(raised, 1);

    // Raising a flag that is already up waits the full time again and raises again.
    flag.Raise();
    Step(5, kDt);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(Height(flag), 3.0f);
    Step(7, kDt);
    EXPECT_EQ(raised, 2);
}

// The parent's offset and quarter turn separate world from local results. The gate stands at world
// height 3 and opens to -3 - 1 = -4; mirroring its local height of 1 would put it at world height
// 0.
TEST_F(MechanismMovesTest, UnderAMovedParentGatesAndFlagsMoveInTheWorld) {
    GameObject& room = Create("Room");
    room.transform().SetPosition({10, 2, -3});
    room.transform().SetEulerAngles({0, 90, 0});
    GameObject& gateGo = Create("Gate", &room);
    gateGo.transform().SetLocalPosition({1, 1, 0});  // world (10, 3, -4)
    auto& gate = gateGo.AddComponent<GateComponent>();
    FieldOf<float>(gate, "_transitionTime") = 0.5f;
    GameObject& flagGo = Create("Flag", &room);
    flagGo.transform().SetLocalPosition({0, 0.5f, 2});  // world (12, 2.5, -3)
    auto& flag = flagGo.AddComponent<FlagComponent>();
    FieldOf<float>(flag, "_transitionTime") = 0.5f;
    FieldOf<float>(flag, "_destinationY") = 6.0f;
    Step(1, kDt);
    // The poses are read back rather than written as literals, so x and z are compared with what
    // the parent's rotation really produced.
    const Vec3 gateAt = gateGo.transform().position(), flagAt = flagGo.transform().position();
    EXPECT_NEAR(gateAt.y, 3.0f, 1e-4f);
    gate.Open();
    flag.Raise();
    Step(8, kDt);
    auto expectAt = [](const Transform& t, Vec3 p, const char* what) {
        EXPECT_NEAR(t.position().x, p.x, 1e-4f) << what;
        EXPECT_NEAR(t.position().y, p.y, 1e-4f) << what;
        EXPECT_NEAR(t.position().z, p.z, 1e-4f) << what;
    };
    expectAt(gateGo.transform(), {gateAt.x, -4.0f, gateAt.z}, "open gate");
    expectAt(flagGo.transform(), {flagAt.x, 6.0f, flagAt.z}, "raised flag");
    gate.Close();
    Step(8, kDt);
    expectAt(gateGo.transform(), gateAt, "closed gate");
}

class LeverTest : public test::EngineFixture {
protected:
    // The scene goes before the members its listeners write to.
    void TearDown() override { _engine.reset(); }
    // Points the fixture's pivot at the newest lever, so DegreesFrom measures only the last one
    // made. The base's 45 degree turn would show up as an error if the rotations were applied
    // locally.
    LeverComponent& MakeLever(Vec3 on, Vec3 off, float transitionTime, bool onOnStart) {
        GameObject& base = Create("Lever");
        base.transform().SetEulerAngles({0, 45, 0});  // the pivot's rotations are world rotations
        pivot = &Create("Pivot", &base);
        auto& lever = base.AddComponent<LeverComponent>();
        FieldOf<Ref<Transform>>(lever, "_pivot") = Ref<Transform>(&pivot->transform());
        FieldOf<Vec3>(lever, "_onRotation") = on;
        FieldOf<Vec3>(lever, "_offRotation") = off;
        FieldOf<float>(lever, "_transitionTime") = transitionTime;
        FieldOf<bool>(lever, "_onOnStart") = onOnStart;
        FieldOf<WiredEvent<>>(lever, "_onTurnOn").AddListener([this] {
            events.push_back("on");
        });
        FieldOf<WiredEvent<>>(lever, "_onTurnOff").AddListener([this] {
            events.push_back("off");
        });
        return lever;
    }
    // Built axis by axis, independently of the engine's Euler helper: z, then x, then y.
    static Quat ZThenXThenY(Vec3 d) {
        // In a quaternion product the rightmost factor acts first, so z is written last.
        return math::AngleAxis(d.y, math::kUp) * math::AngleAxis(d.x, math::kRight) *
               math::AngleAxis(d.z, math::kForward);
    }
    float DegreesFrom(const Quat& q) { return math::Angle(pivot->transform().rotation(), q); }

    GameObject* pivot = nullptr;
    std::vector<std::string> events;
};

TEST_F(LeverTest, StartPoseUsesEulerOrderZThenXThenY) {
    const Vec3 on(30, 60, 90), off(90, 90, 0);
    for (bool onOnStart : {true, false}) {
        LeverComponent& lever = MakeLever(on, off, 0.5f, onOnStart);
        (void)lever;
        Step(1, kDt);
        EXPECT_LT(DegreesFrom(ZThenXThenY(onOnStart ? on : off)), 0.01f);
        EXPECT_TRUE(events.empty());
    }
    // (90, 90, 0) turns the pivot's forward straight down, not sideways.
    EXPECT_NEAR(pivot->transform().forward().y, -1.0f, 1e-5f);
}

TEST_F(LeverTest, TurnBlendsRotationsLinearlyAndRaisesItsOwnEvent) {
    const Vec3 off(0, 0, 0), on(0, 160, 0);
    LeverComponent& lever = MakeLever(on, off, 1.0f, false);
    Step(1, kDt);
    CallOp(lever, "TurnOn");
    Step(2, kDt);  // t = 0.2
    const Quat a = ZThenXThenY(off), b = ZThenXThenY(on);
    // A fifth of the way through 160 degrees, the normalised linear blend stands at about 26.6
    // degrees and the spherical one at 32, so the limits below tell them apart.
    EXPECT_LT(DegreesFrom(math::Nlerp(a, b, 0.2f)), 0.01f);
    // Normalised linear blending is not spherical: at this angle the two differ visibly.
    EXPECT_GT(DegreesFrom(math::Slerp(a, b, 0.2f)), 0.5f);
    Step(9, kDt);
    EXPECT_LT(DegreesFrom(b), 0.01f);
    EXPECT_EQ(events, std::vector<std::string>{"on"});

    CallOp(lever, "TurnOff");
    Step(4, kDt);
    lever.TurnOn();  // the interrupted turn off never reports
    // Long enough for the second turn on to finish, and for the abandoned turn off to have
    // reported if it were still running.
    Step(12, kDt);
    EXPECT_LT(DegreesFrom(b), 0.01f);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "on"}));
}

// No frame runs between the call and the checks, so pose, event and idle state must all be settled
// on return.
TEST_F(LeverTest, ZeroTimeTurnSnapsInsideTheCall) {
    LeverComponent& lever = MakeLever({0, 90, 0}, {0, 0, 0}, 0.0f, false);
    Step(1, kDt);
    lever.TurnOn();
    EXPECT_LT(DegreesFrom(ZThenXThenY({0, 90, 0})), 0.01f);
    EXPECT_EQ(events, std::vector<std::string>{"on"});
    EXPECT_FALSE(lever.IsMoving());
}

TEST_F(LeverTest, DestroyedPivotEndsTheTurnQuietly) {
    LeverComponent& lever = MakeLever({0, 90, 0}, {0, 0, 0}, 0.5f, false);
    Step(1, kDt);
    lever.TurnOn();
    // From here on the fixture's pivot must not be used, which rules out DegreesFrom; only events
    // and IsMoving are checked.
    scene().Destroy(*pivot);
    // Twice the turn's duration, so a turn that merely carried on without its pivot would have
    // raised its event by now.
    Step(10, kDt);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(lever.IsMoving());
    lever.TurnOff();  // nothing to turn
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace tether::game
