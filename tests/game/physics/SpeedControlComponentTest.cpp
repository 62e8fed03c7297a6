// The brake: a fifth of the velocity on every axis, through the wired operation.
#include "game/gameplay/physics/SpeedControlComponent.h"
#include "tests/game/mechanisms/PhysicsScene.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include <gtest/gtest.h>

namespace tether::game {
namespace {

class SpeedControlComponentTest : public test::PhysicsScene {};

TEST_F(SpeedControlComponentTest, CutsEveryAxisToAFifth) {
    Rigidbody& rb = Body("Ball", {0, 5, 0});
    auto& control = rb.gameObject().AddComponent<SpeedControlComponent>();
    Step(1);
    rb.SetVelocity({10, -5, 0});
    test::CallOp(control, "CutSpeed");
    const Vec3 v = rb.velocity();
    EXPECT_NEAR(v.x, 2.0f, 1e-5f);
    EXPECT_NEAR(v.y, -1.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace tether::game
