// The body turns toward the way it moves, eased, and keeps its facing when nearly still.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/animation/FaceMovementComponent.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

namespace tether::game {
namespace {

// Gives a parent object a velocity without gravity, steps the engine in frames of 0.02 s and reads
// the yaw of a child that turns to face the movement. The rigidbody sits on the parent and the
// turning component on the child, so the child is what rotates.
class FaceMovementTest : public test::EngineFixture {
protected:
    void SetUp() override {
        PhysicsWorld::Install(engine());
        GameObject& character = Create("Character");
        body = &character.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        GameObject& visible = Create("Body", &character);
        face = &visible.AddComponent<FaceMovementComponent>();
    }
    // Destroys the engine and its scene, after which body and face must not be used.
    void TearDown() override { _engine.reset(); }
    float Yaw() const { return face->transform().eulerAngles().y; }

    Rigidbody* body = nullptr;
    FaceMovementComponent* face = nullptr;
};

TEST_F(FaceMovementTest, TurnsTowardTheHorizontalVelocityAndSettlesThere) {
    body->SetVelocity({5, 3, 0});  // east, and rising: the rise is ignored
    Step(1, 0.02f);
    float first = Yaw();
    EXPECT_GT(first, 1.0f);
    EXPECT_LT(first, 89.0f) << "eased, not snapped";
    Step(60, 0.02f);
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f);
}

TEST_F(FaceMovementTest, KeepsItsFacingWhenNearlyStill) {
    // Yaw is measured from +Z towards +X, so east is 90 degrees and -Z is 180.
    body->SetVelocity({0, 0, -5});
    Step(60, 0.02f);
    EXPECT_NEAR(Yaw(), 180.0f, 0.5f);
    // Eastward movement would ask for 90 degrees, but 0.2 is too slow to count, so the yaw stays
    // at 180.
    body->SetVelocity({0.2f, 0, 0});
    Step(30, 0.02f);
    EXPECT_NEAR(Yaw(), 180.0f, 0.5f);
}

}  // namespace
}  // namespace tether::game
