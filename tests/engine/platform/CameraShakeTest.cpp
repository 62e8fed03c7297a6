// The camera shake: bounded smooth offsets on top of the object's own pose, then back to it.
#include "engine/core/Transform.h"
#include "engine/platform/CameraShake.h"
#include "tests/support/Fixture.h"

#include <cmath>

namespace tether {
namespace {

// Shakes an object frame by frame and compares its local pose with the pose it was given. The
// fixture sets the rest position after adding the component and steps once, so each case starts
// from a pose the shake has already had a frame to see. During a shake the cases look at the
// offset from that pose, and afterwards they expect the pose itself back.
class CameraShakeTest : public test::EngineFixture {
protected:
    CameraShakeTest() : go(Create("Rig")), shake(go.AddComponent<CameraShake>()) {
        go.transform().SetLocalPosition(rest);
        Step();
    }
    // Must stay declared before the shake: members are initialised in this order, and the shake is
    // added to this object.
    GameObject& go;
    CameraShake& shake;
    Vec3 rest{1, 10, -8};
};

TEST_F(CameraShakeTest, NoShakeLeavesThePoseAlone) {
    Step(10);
    EXPECT_EQ(go.transform().localPosition(), rest);
    EXPECT_EQ(go.transform().localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(CameraShakeTest, ShakeStaysWithinItsMagnitudeMovesSmoothlyAndEndsOnTheRestPose) {
    const float magnitude = 2.0f;
    shake.ShakeOnce(magnitude, 4.0f, 0.1f, 0.5f);
    // The x influence serves as the limit for all three axes, so the check is right only while y
    // and z are no larger.
    const float bound = magnitude * shake._positionInfluence.x + 1e-5f;
    float largest = 0.0f, largestStep = 0.0f;
    Vec3 previous = rest;
    // The 36 frames are a ceiling; the loop leaves early when the shake ends, and the count
    // checked after it fails if the shake outlives them.
    for (int i = 0; i < 36 && shake.ActiveShakeCount() > 0; ++i) {
        Step();
        const Vec3 offset = go.transform().localPosition() - rest;
        for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(offset[a]), bound);
        largest = std::max(largest, glm::length(offset));
        largestStep = std::max(largestStep, glm::length(go.transform().localPosition() - previous));
        previous = go.transform().localPosition();
    }
    EXPECT_GT(largest, 0.01f);  // it did shake
    // Smooth: no frame jumps across the whole range.
    EXPECT_LT(largestStep, bound);
    EXPECT_EQ(shake.ActiveShakeCount(), 0u);
    // Compared exactly, so a rounding remainder from adding and removing offsets would fail here.
    EXPECT_EQ(go.transform().localPosition(), rest);
    EXPECT_EQ(go.transform().localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(CameraShakeTest, FollowsMovesOfTheObjectWithoutPilingUpOffsets) {
    shake.ShakeOnce(1.0f, 5.0f, 0.0f, 1.0f);
    Step(5);
    // Whoever owns the pose writes it on some frames and not on others.
    const Vec3 moved{5, 10, -8};
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0) go.transform().SetLocalPosition(moved);
        Step();
        // With magnitude 1 each axis may be off by the influence, so the vector's length may reach
        // the square root of 3 times that. An offset left in the pose on the frames without a
        // write would add up and pass this bound.
        EXPECT_LE(glm::length(go.transform().localPosition() - moved),
                  std::sqrt(3.0f) * shake._positionInfluence.x + 1e-5f);
    }
    Step(30);
    EXPECT_EQ(go.transform().localPosition(), moved);
}

TEST_F(CameraShakeTest, DegenerateShakesEndAtOnce) {
    shake.ShakeOnce(1.0f, 1.0f, 0.0f, 0.0f);
    // A NaN that reached the position would fail the last check, as NaN equals nothing, itself
    // included.
    shake.ShakeOnce(NAN, 1.0f, 0.1f, 0.1f);
    Step();
    EXPECT_EQ(shake.ActiveShakeCount(), 0u);
    EXPECT_EQ(go.transform().localPosition(), rest);
}

}  // namespace
}  // namespace tether
