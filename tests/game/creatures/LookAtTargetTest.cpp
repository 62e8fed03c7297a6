// The look-at rotation: a share of the remaining turn per frame, the point winning over the
// transform, the origin counting as no target, and kinematic versus dynamic bodies.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/creatures/LookAtTargetComponent.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

namespace tether::game {
namespace {

class LookAtTargetTest : public test::EngineFixture {
protected:
    void SetUp() override { PhysicsWorld::Install(engine()); }
    void TearDown() override { _engine.reset(); }

    /// A turning object at (0, 0, 5) facing +z, with a body that is kinematic or not.
    LookAtTargetComponent& MakeTurner(bool kinematic, float speed) {
        GameObject& o = Create("Turner");
        o.transform().SetPosition({0, 0, 5});
        auto& body = o.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetIsKinematic(kinematic);
        auto& look = o.AddComponent<LookAtTargetComponent>();
        look._rotationSpeed = speed;
        return look;
    }
    static float Yaw(const LookAtTargetComponent& c) { return c.transform().eulerAngles().y; }
};

TEST_F(LookAtTargetTest, TurnsAShareOfTheRemainingTurnEachFrame) {
    struct Case {
        float speed;
        int frames;
        float yaw;  // degrees, target straight east of the turner
    } cases[] = {{1.0f, 1, 90.0f}, {0.0f, 5, 0.0f}, {0.5f, 1, 45.0f}, {0.5f, 2, 67.5f},
                 // Speeds outside 0..1 are held to it: no overshoot, no turning away.
                 {2.0f, 1, 90.0f}, {-1.0f, 3, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", frames " << c.frames);
        auto& look = MakeTurner(true, c.speed);
        GameObject& target = Create("Target");
        target.transform().SetPosition({10, 3, 5});  // the height is ignored
        look._targetReference = &target.transform();
        Step(c.frames);
        EXPECT_NEAR(Yaw(look), c.yaw, 0.5f);
        scene().DestroyImmediate(look.gameObject());
        scene().DestroyImmediate(target);
    }
}

TEST_F(LookAtTargetTest, APointWinsOverTheTransformUntilItIsClearedAndTheOriginIsNoTarget) {
    auto& look = MakeTurner(true, 1.0f);
    GameObject& target = Create("Target");
    target.transform().SetPosition({10, 0, 5});
    look._targetReference = &target.transform();
    Step();
    EXPECT_NEAR(Yaw(look), 90.0f, 0.5f);

    look.UpdateTargetPosition({-10, 0, 5});
    Step();
    EXPECT_NEAR(Yaw(look), 270.0f, 0.5f);

    look.UpdateTargetPosition({0, 0, 0});
    Step();
    EXPECT_NEAR(Yaw(look), 90.0f, 0.5f) << "back to the transform";

    target.transform().SetPosition({0, 0, 0});
    look.transform().SetEulerAngles({0, 30, 0});
    Step();
    EXPECT_NEAR(Yaw(look), 30.0f, 0.5f) << "a target at the origin does not turn it";

    // A destroyed target leaves the object where it is.
    target.transform().SetPosition({10, 0, 5});
    scene().DestroyImmediate(target);
    Step();
    EXPECT_NEAR(Yaw(look), 30.0f, 0.5f);
}

TEST_F(LookAtTargetTest, ADynamicBodyTurnsThroughItsPhysicsAndATagFindsTheTarget) {
    auto& look = MakeTurner(false, 1.0f);
    look._lookupStrategy = LookupStrategy::Tag;
    look._targetTag = "Player";
    GameObject& player = Create("Player");
    player.SetTag("Player");
    player.transform().SetPosition({0, 0, -5});
    Step(3, 0.02f);
    EXPECT_NEAR(Yaw(look), 180.0f, 0.5f);
}

}  // namespace
}  // namespace tether::game
