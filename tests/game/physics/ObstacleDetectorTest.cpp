// The obstacle detector's sphere: how it grows while the watched bodies are still, drops to
// nothing when one moves, and holds while a predicate fails.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/physics/AbstractPredicate.h"
#include "game/gameplay/physics/DirectionGizmoComponent.h"
#include "game/gameplay/physics/ObstacleDetector.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tether::game {
namespace {

// Stands in for the detector's condition; a test opens or closes it between frames.
class Switch : public AbstractPredicate {
public:
    bool Test() const override { return open; }
    bool open = true;
};

// One row of the parameterised test: the settings of a detector and the frames to play through it.
// Frames depend on each other, as each starts from the radius and the growth that the one before
// left behind.
struct DetectorCase {
    const char* name;
    float minVelocity;
    bool emptyList;
    // One entry per frame: the speeds of the two watched bodies, whether the predicate holds,
    // and the radius after the frame.
    struct Frame {
        float a, b;
        bool holds;
        float radius;
    };
    std::vector<Frame> frames;
    // GoogleTest finds this by the argument's type and prints the case's name; without it a
    // failure would show the struct as raw bytes.
    friend void PrintTo(const DetectorCase& c, std::ostream* os) { *os << c.name; }
};

// Serves both TEST_P and TEST_F, so GetParam may be called only in the parameterised test; the
// constructor must not use it.
class ObstacleDetectorTest : public test::EngineFixture,
                             public ::testing::WithParamInterface<DetectorCase> {
protected:
    ObstacleDetectorTest() {
        PhysicsWorld::Install(engine());
        Scene::Build build(scene());
        for (int i = 0; i < 2; ++i) {
            GameObject& o = Create(i == 0 ? "A" : "B");
            // The bodies stand 10 apart and the sensor is 15 above them, so the sphere, at most 1
            // in radius, touches neither. Only their velocities can influence the detector.
            o.transform().SetPosition({i * 10.0f, 5.0f, 0.0f});
            Rigidbody& rb = o.AddComponent<Rigidbody>();
            rb.SetUseGravity(false);
            // With neither gravity nor drag a body keeps exactly the speed the test sets, which
            // matters for the case that sits right on the threshold.
            rb.SetDrag(0.0f);
            o.AddComponent<DirectionGizmoComponent>();
            bodies.push_back(&rb);
        }
        GameObject& sensor = Create("Sensor");
        sensor.transform().SetPosition({0, 20, 0});
        sphere = &sensor.AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        // Chosen off the 0.2 grid on which the sphere grows, so a radius that was never touched
        // can be told from one the detector set.
        sphere->SetRadius(0.3f);
        gate = &sensor.AddComponent<Switch>();
        detector = &sensor.AddComponent<ObstacleDetector>();
        detector->_predicates = {Ref<AbstractPredicate>(gate)};
    }

    std::vector<Rigidbody*> bodies;
    SphereCollider* sphere = nullptr;
    Switch* gate = nullptr;
    ObstacleDetector* detector = nullptr;
};

TEST_P(ObstacleDetectorTest, TheSphereFollowsTheStillnessOfItsBodies) {
    const DetectorCase& c = GetParam();
    detector->_minVelocity = c.minVelocity;
    // The list is filled here and not in the constructor, so that a case can run with nothing
    // watched.
    if (!c.emptyList) detector->_rbs = {bodies[0], bodies[1]};
    engine().debugDraw().SetEnabled(true);
    int n = 0;
    for (const auto& f : c.frames) {
        // The speeds are set along different axes, and again before every step, so each frame is
        // judged on its own values. One moving body is enough to count as movement.
        bodies[0]->SetVelocity({f.a, 0, 0});
        bodies[1]->SetVelocity({0, 0, f.b});
        gate->open = f.holds;
        Step(1);
        EXPECT_NEAR(sphere->radius(), f.radius, 1e-5f) << "frame " << ++n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObstacleDetectorTest,
    ::testing::Values(
        DetectorCase{"GrowsInFiveFrames", 0.0f, false,
                     {{0, 0, true, 0.2f}, {0, 0, true, 0.4f}, {0, 0, true, 0.6f},
                      {0, 0, true, 0.8f}, {0, 0, true, 1.0f}, {0, 0, true, 1.0f}}},
        DetectorCase{"ExactlyTheThresholdIsStill", 1.0f, false,
                     {{1, 0, true, 0.2f}, {0, 1, true, 0.4f}, {1.5f, 0, true, 0.0f}}},
        DetectorCase{"AMoveDuringTheGrowthStartsItOver", 0.0f, false,
                     {{0, 0, true, 0.2f}, {0, 0, true, 0.4f}, {0, 3, true, 0.0f},
                      {0, 0, true, 0.2f}, {0, 0, true, 0.4f}}},
        DetectorCase{"AnOpenSphereShrinksAtOnce", 0.0f, false,
                     {{0, 0, true, 0.2f}, {0, 0, true, 0.4f}, {0, 0, true, 0.6f},
                      {0, 0, true, 0.8f}, {0, 0, true, 1.0f}, {0, 0, true, 1.0f},
                      {2, 0, true, 0.0f}, {2, 0, true, 0.0f}}},
        DetectorCase{"AFailingPredicateFreezesTheDecisions", 0.0f, false,
                     // nothing changes from the level's radius, then a growth under way
                     // completes while the bodies move, and the open sphere stays open
                     {{4, 0, false, 0.3f}, {0, 0, true, 0.2f}, {4, 4, false, 0.4f},
                      {4, 4, false, 0.6f}, {4, 4, false, 0.8f}, {4, 4, false, 1.0f},
                      {4, 4, false, 1.0f}, {4, 4, true, 0.0f}}},
        DetectorCase{"NothingWatchedIsAlwaysStill", 0.0f, true,
                     {{9, 9, true, 0.2f}, {9, 9, true, 0.4f}, {9, 9, true, 0.6f},
                      {9, 9, true, 0.8f}, {9, 9, true, 1.0f}, {9, 9, true, 1.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleDetectorTest, IsMarkedOpenTheFrameAfterItsLastStepAndShrinkCloses) {
    detector->_rbs = {bodies[0]};
    // Five frames of 0.2 bring the radius to 1, but the detector counts as grown only in the
    // sixth. Code that waits for IsGrown therefore acts one frame after the sphere has its full
    // size.
    Step(5);
    EXPECT_FLOAT_EQ(sphere->radius(), 1.0f);
    EXPECT_FALSE(detector->IsGrown());
    Step(1);
    EXPECT_TRUE(detector->IsGrown());
    // Takes effect within the call, without waiting for a frame.
    detector->Shrink();
    EXPECT_EQ(sphere->radius(), 0.0f);
    EXPECT_FALSE(detector->IsGrown());
    Step(1);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.2f) << "still bodies open it again";

    detector->_growthSteps = 0;
    // The step above began a new growth, so it is closed again to make the detector start over
    // with the new step count.
    detector->Shrink();
    Step(1);
    EXPECT_TRUE(detector->IsGrown()) << "no steps: open at once, the radius untouched";
    // The zero left by Shrink shows that being grown and having a full radius are separate states:
    // here the detector reports open with a sphere of no size.
    EXPECT_EQ(sphere->radius(), 0.0f);
}

}  // namespace
}  // namespace tether::game
