// The state predicates: the dash and flight states, resting bodies and the stick's aim.
#include "game/gameplay/physics/InFlyModePredicate.h"
#include "game/gameplay/physics/MoveTowardsTargetPredicate.h"
#include "game/gameplay/physics/NonFlyModePredicate.h"
#include "game/gameplay/physics/PlayerInDashPredicate.h"
#include "game/gameplay/physics/PlayerInPrepareMode.h"
#include "game/gameplay/physics/PlayerNotInDashPredicate.h"
#include "game/gameplay/physics/TargetOnGroundPredicate.h"
#include "tests/game/player/PlayerRig.h"

namespace tether::game {
namespace {

// Checks when each physics predicate answers true. The fixture puts the five state predicates on
// one object, and the tests push the rig's stick, dash and flight through their states and read
// Test() after each change. The predicates for vertical speed and for aim are built inside their
// own tests and run over tables of inputs.
class PredicateTest : public test::PlayerRig {
protected:
    PredicateTest() {
        GameObject& go = Create("Predicates");
        inDash = &go.AddComponent<PlayerInDashPredicate>();
        preparing = &go.AddComponent<PlayerInPrepareMode>();
        notInDash = &go.AddComponent<PlayerNotInDashPredicate>();
        flying = &go.AddComponent<InFlyModePredicate>();
        resting = &go.AddComponent<NonFlyModePredicate>();
        // The flight predicates read their state from a manager that has to be wired by hand here.
        flying->_flyManager = resting->_flyManager = fly;
    }
    // The order is in dash, preparing, not in dash; the expected lists below depend on it.
    std::vector<bool> States() const {
        return {inDash->Test(), preparing->Test(), notInDash->Test()};
    }
    PlayerInDashPredicate* inDash;
    PlayerInPrepareMode* preparing;
    PlayerNotInDashPredicate* notInDash;
    InFlyModePredicate* flying;
    NonFlyModePredicate* resting;
};

TEST_F(PredicateTest, DashStatesAnswerEachQuestion) {
    StartPlay();
    using V = std::vector<bool>;
    EXPECT_EQ(States(), (V{false, false, true}));  // idle
    Hold({0, 1});
    Release();
    // Preparing is not yet dashing, so two answers are true at the same time.
    EXPECT_EQ(States(), (V{false, true, true}));  // preparing
    dash->StartDash();
    EXPECT_EQ(States(), (V{true, false, false}));  // dashing
    dash->EndDash();
    EXPECT_EQ(States(), (V{false, false, true}));  // ending
}

TEST_F(PredicateTest, FlightStates) {
    Frame();
    EXPECT_FALSE(flying->Test());
    EXPECT_TRUE(resting->Test());
    fly->StartFly();
    EXPECT_TRUE(flying->Test());
    EXPECT_FALSE(resting->Test());
    // With no manager the flying predicate answers false, even though the flight itself is still
    // on.
    flying->_flyManager = nullptr;
    EXPECT_FALSE(flying->Test());
}

TEST_F(PredicateTest, TargetOnGroundLooksAtTheVerticalSpeedOnly) {
    auto& onGround = Create("OnGround").AddComponent<TargetOnGroundPredicate>();
    onGround._target = ballBody;
    onGround._limit = 0.1f;
    struct Case {
        Vec3 velocity;
        bool holds;
    };
    // The limit of 0.1 bounds the size of the vertical speed in both directions and is itself
    // included: -0.1 holds, -0.11 does not. A horizontal speed of 30 makes no difference.
    const Case cases[] = {{{0, -0.1f, 0}, true},
                          {{0, -0.11f, 0}, false},
                          {{30, 0.05f, -20}, true},
                          {{0, 0.2f, 0}, false}};
    for (const Case& c : cases) {
        ballBody->SetVelocity(c.velocity);
        EXPECT_EQ(onGround.Test(), c.holds) << c.velocity.y;
    }
}

TEST_F(PredicateTest, MoveTowardsTargetComparesTheStickWithTheBearing) {
    GameObject& source = Create("Source");
    GameObject& target = Create("Target");
    auto& aim = Create("Aim").AddComponent<MoveTowardsTargetPredicate>();
    aim._source = &source;
    aim._target = &target;
    Frame();
    ASSERT_EQ(aim.Controls(), controls);
    EXPECT_EQ(aim.Target(), &target);
    struct Case {
        Vec3 target;
        Vec2 stick;
        float errorLimit;
        bool holds;
    };
    // The results fit an error of 1 minus the dot product of the unit stick and the unit bearing,
    // with the limit included. For (0.99, 0.14) the error is about 0.01, over 0 but under 0.02.
    // For the target (3, 4, 0) it is 1 - 0.6 = 0.4, between 0.39 and 0.41.
    const Case cases[] = {
        {{5, 0, 0}, {1, 0}, 0.0f, true},
        {{5, 0, 0}, {0.99f, 0.14f}, 0.0f, false},
        {{5, 0, 0}, {0.99f, 0.14f}, 0.02f, true},
        {{0, 0, 5}, {0, 0.5f}, 0.0f, true},  // a half push counts like a full one
        {{3, 4, 0}, {1, 0}, 0.39f, false},   // height shortens the bearing to 0.6
        {{3, 4, 0}, {1, 0}, 0.41f, true},
        {{5, 0, 0}, {0, 0}, 0.99f, false},  // released: 0
        {{5, 0, 0}, {0, 0}, 1.0f, true},
    };
    for (const Case& c : cases) {
        target.transform().SetPosition(c.target);
        aim._errorLimit = c.errorLimit;
        if (c.stick == Vec2(0.0f))
            Release();
        else
            Hold(c.stick);
        EXPECT_EQ(aim.Test(), c.holds)
            << "target (" << c.target.x << ", " << c.target.y << ", " << c.target.z << ") stick ("
            << c.stick.x << ", " << c.stick.y << ") limit " << c.errorLimit;
    }
}

}  // namespace
}  // namespace tether::game
