// The whole strike as level data wires it: the rebound's hit opens a blast whose events
// throw the loose debris, mark the breakable crate and move the explosion's centre.
#include "engine/core/Random.h"
#include "game/gameplay/mechanisms/ApplyExplosionComponent.h"
#include "game/gameplay/mechanisms/CheckSphereOverlapComponent.h"
#include "game/gameplay/mechanisms/DestroyWithDelay.h"
#include "game/gameplay/mechanisms/MarkForDestroyComponent.h"
#include "game/gameplay/mechanisms/RadiusByVelocityLimiterComponent.h"
#include "game/gameplay/physics/ReflectComponent.h"
#include "tests/game/mechanisms/PhysicsScene.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace tether::game {
namespace {

using test::FieldOf;
using test::Wire;

// The blast's mask covers kDebris and kWall but not kTrash. A thrown piece is moved to kTrash,
// which takes it out of that mask, and the test recognises a thrown piece by this change of layer.
constexpr int kDebris = 8;
constexpr int kTrash = 9;
constexpr int kWall = 10;

class StrikeChainTest : public test::PhysicsScene {};

TEST_F(StrikeChainTest, ReboundBlastThrowsDebrisAndMarksTheCrate) {
    // The ball, carrying the rebound, the blast and its radius driver.
    GameObject& ball = Create("Ball");
    ball.transform().SetPosition({0, 0.5f, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& ballBody = ball.AddComponent<Rigidbody>();
    ballBody.SetUseGravity(false);
    auto& previous = ball.AddComponent<test::FixedPreviousVelocity>();
    auto& reflect = ball.AddComponent<ReflectComponent>();
    // Takes a fifth off the speed at the rebound: 12 units per second in along x come back as 12 *
    // 0.8 = 9.6 the other way.
    FieldOf<float>(reflect, "_velocityDegradation") = 0.2f;
    auto& blast = ball.AddComponent<CheckSphereOverlapComponent>();
    FieldOf<LayerMask>(blast, "_layerMask") = LayerMask{(1 << kDebris) | (1 << kWall)};
    FieldOf<float>(blast, "_delayBetweenSteps") = 0.12f;
    auto& radius = ball.AddComponent<RadiusByVelocityLimiterComponent>();
    FieldOf<float>(radius, "_minRadius") = 1.0f;
    FieldOf<float>(radius, "_maxRadius") = 3.5f;

    GameObject& director = Create("Level");
    auto& explosion = director.AddComponent<ApplyExplosionComponent>();
    // The tag separates what is thrown from what is merely found: the debris body carries it,
    // while the crate and the wall are created without it.
    FieldOf<std::string>(explosion, "_applyToTag") = "Debris";
    FieldOf<ExplosionTypes>(explosion, "_explosionType") = ExplosionTypes::Custom;
    FieldOf<float>(explosion, "_power") = 350.0f;
    FieldOf<Vec3>(explosion, "_directionMultiplier") = Vec3(1, 0.6f, 1);
    auto& marker = director.AddComponent<MarkForDestroyComponent>();

    // Wire compares each event's argument types with the operation's parameters and throws on a
    // mismatch, so a changed signature stops the test here, before anything moves.
    Wire(FieldOf<RaycastHitEvent>(reflect, "_hitPositionOnReflection"), blast, "CastSphere");
    Wire(FieldOf<Vector3Event>(blast, "_epicenterEvent"), explosion, "SetEpicenter");
    Wire(FieldOf<ExplosionEvent>(blast, "_explosionEvent"), explosion, "ApplyExplosion");
    Wire(FieldOf<DoubleGoEvent>(blast, "_onHitDetected"), marker, "DestroyHitObject");

    // Centred on x = 3 and 0.5 thick, so the face towards the ball is at 3 - 0.25 = 2.75, the x
    // expected of the epicentre.
    GameObject& wall = StaticBox("Wall", {3, 0.5f, 0}, {0.5f, 2, 6}, kWall);
    Rigidbody& debris = Body("Debris", {2.2f, 0.5f, 1.2f}, kDebris, "Debris");
    // Starts kinematic so that the test can see the explosion release it before it is thrown.
    debris.SetIsKinematic(true);
    // Mirrors the debris across z = 0 on the same layer but has no tag, so the blast finds it and
    // marks it without throwing it.
    GameObject& crate = StaticBox("Crate", {2.2f, 0.5f, -1.2f}, Vec3(0.6f), kDebris);
    auto& delayed = crate.AddComponent<DestroyWithDelay>();
    FieldOf<float>(delayed, "_delay") = 0.3f;
    FieldOf<Ref<GameObject>>(delayed, "_toDestroy") = Ref<GameObject>(&crate);
    // The plain reference `crate` dangles once the object is destroyed; this Ref can still be
    // tested afterwards.
    Ref<GameObject> crateRef(&crate);
    Step(1);

    // Flying east at full speed, the ball meets the wall.
    ballBody.SetVelocity({12, 0, 0});
    // The radius follows the ball's speed over physics steps, so it has to be driven up before the
    // rebound. At speed 12 it reaches the 3.5 limit, and the assertion stops the test if the blast
    // would open smaller.
    radius.StartChange(&ballBody);
    StepPhysics(2);
    ASSERT_FLOAT_EQ(blast.Radius(), 3.5f);
    previous.value = {12, 0, 0};
    // The checks down to the next StepPhysics run straight after this call, so the hit, the
    // blast's first step and all four listeners must have done their work inside it.
    reflect.Reflect(&ball, &wall);

    EXPECT_NEAR(ballBody.velocity().x, -9.6f, 1e-3f);
    EXPECT_NEAR(explosion.Epicenter().x, 2.75f, 1e-3f) << "the blast centres on the wall's face";
    EXPECT_EQ(debris.gameObject().layer(), kTrash);
    EXPECT_FALSE(debris.isKinematic());
    EXPECT_TRUE(delayed.IsMarked());
    EXPECT_EQ(wall.layer(), kWall) << "untagged static walls are found but not thrown";
    StepPhysics(1);
    EXPECT_GT(debris.velocity().z, 0.0f) << "thrown away from the epicentre";
    EXPECT_GT(debris.velocity().y, 0.0f);
    // Together with the step above, these have to outlast the crate's 0.3 delay.
    StepPhysics(20);
    EXPECT_FALSE(crateRef);
}

}  // namespace
}  // namespace tether::game
