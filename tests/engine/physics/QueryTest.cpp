// Ray casts and sphere overlaps: masks, lengths, the nearest hit, triggers and the buffer.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

#include <array>

namespace tether::test {
namespace {

// Checks the scene queries in Physics against small scenes with known geometry, so that every
// expected distance, normal and hit can be worked out by hand. Each test places bodies through the
// fixture's helpers, sometimes advances the world with FixedSteps, then calls a ray cast, a sphere
// overlap or DynamicBodyNear and compares the answer. Several tests query without stepping after a
// change, and so also require that queries see new or altered colliders at once. Tables of cases
// share one loop, and SCOPED_TRACE names the row that failed.
class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RaycastReportsNearestHitWithinMaskAndLength) {
    GameObject& nearWall = StaticBox("Near", {5, 0, 0}, {1, 4, 4});
    // Only Near is moved to layer 3, which lets a mask take out the closer wall and show that the
    // ray goes on to Far.
    nearWall.SetLayer(3);
    StaticBox("Far", {10, 0, 0}, {1, 4, 4});
    FixedSteps();

    struct Case {
        const char* name;
        float length;
        LayerMask mask;
        const char* expected;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"everything", Physics::kInfinity, LayerMask::Everything(), "Near", 4.5f},
        {"near masked out", Physics::kInfinity, LayerMask{~(1 << 3)}, "Far", 9.5f},
        {"too short", 4.0f, LayerMask::Everything(), nullptr, 0},
        {"just long enough", 4.6f, LayerMask::Everything(), "Near", 4.5f},
        {"only near's layer", 100.0f, LayerMask::Of(3), "Near", 4.5f},
        {"no layer", 100.0f, LayerMask{0}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose. The expected distances are still in world units,
        // so the query must normalise it; otherwise 4.5 could come back as 2.25. The ray starts at
        // the origin along x, which is why the distance and the x of the hit point share one
        // expected value.
        const bool found = Physics::Raycast(engine(), {0, 0, 0}, {2, 0, 0}, hit, c.length, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    }
}

// The ground's top is at -0.5 + 0.5 = 0, so the downward ray ends at y = 0 with an upward normal.
// The sideways ray meets the ball's surface at 3 - 0.5 = 2.5 with a normal facing back along the
// ray.
TEST_F(QueryTest, RaycastNormalFollowsTheSurfaceHit) {
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& ball = Ball("Ball", {3, 5, 0});
    // Kinematic, so that gravity does not lower the ball during the step and shift it off the ray
    // at y = 5.
    ball.GetComponent<Rigidbody>()->SetIsKinematic(true);
    FixedSteps();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine(), {0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(engine(), {0, 5, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject(), &ball);
    EXPECT_EQ(hit.rigidbody(), ball.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

// All shapes are built at the origin and queried without a step in between, so the cast must
// already use the rotation, scale, centre and size just set. The distance is the origin's distance
// less the shape's reach: the turned box lays its side of 3 along x, giving 5 - 1.5 = 3.5, and the
// sphere of radius 0.5 doubled by scale gives 5 - 1 = 4. A ray that starts inside a box is
// expected to report no hit.
TEST_F(QueryTest, RayMeetsEachShapeOnItsSurface) {
    struct Case {
        const char* name;
        // A plain function pointer is enough here because the lambdas in the table capture
        // nothing.
        void (*build)(GameObject&);
        Vec3 origin, direction;
        float distance;  // < 0: no hit
        Vec3 normal;
    };
    const Case cases[] = {
        {"turned box",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>().SetSize({1, 3, 1});
             o.transform().SetRotation(math::AngleAxis(90, {0, 0, 1}));
         },
         {-5, 0, 0},
         {1, 0, 0},
         3.5f,
         {-1, 0, 0}},
        {"scaled sphere",
         [](GameObject& o) {
             o.AddComponent<SphereCollider>();
             o.transform().SetLocalScale(Vec3(2.0f));
         },
         {-5, 0, 0},
         {1, 0, 0},
         4.0f,
         {-1, 0, 0}},
        {"capsule end",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetHeight(3); },
         {0, 5, 0},
         {0, -1, 0},
         3.5f,
         {0, 1, 0}},
        {"capsule side",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetHeight(3); },
         {-5, 1, 0},
         {1, 0, 0},
         4.5f,
         {-1, 0, 0}},
        {"capsule along x",
         [](GameObject& o) {
             auto& c = o.AddComponent<CapsuleCollider>();
             // The height includes both round ends: 3 reaches 1.5 from the centre, so a ray along
             // the axis from 5 away hits after 3.5. The straight part ends 1.5 - 0.5 = 1 from the
             // centre, which is just where the "capsule side" ray passes.
             c.SetHeight(3);
             // Direction 0 lays the capsule along x; without it the ray would meet the side at 4.5
             // instead of the end at 3.5.
             c.SetDirection(0);
         },
         {-5, 0, 0},
         {1, 0, 0},
         3.5f,
         {-1, 0, 0}},
        {"offset centre",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>().SetCenter({0, 0, 2});
         },
         {-5, 0, 2},
         {1, 0, 0},
         4.5f,
         {-1, 0, 0}},
        {"from inside",
         [](GameObject& o) { o.AddComponent<BoxCollider>().SetSize(Vec3(4.0f)); },
         {0, 0, 0},
         {1, 0, 0},
         -1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = Create(c.name);
        c.build(o);
        RaycastHit hit;
        const bool found = Physics::Raycast(engine(), c.origin, c.direction, hit);
        ASSERT_EQ(found, c.distance >= 0);
        if (found) {
            EXPECT_EQ(hit.gameObject(), &o);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
        }
        // Removed at once, since the next shape stands in the same place and the old one could be
        // hit in its stead.
        scene().DestroyImmediate(o);
    }
}

// The trigger's near face at 2.5 comes before the wall's at 5.5, so the name of the hit tells
// whether triggers were counted. The last cast passes no QueryTriggers argument and must then
// follow the project setting, which has just been turned off.
TEST_F(QueryTest, TriggersAreHitOnlyWhenAsked) {
    GameObject& zone = StaticBox("Zone", {3, 0, 0}, {1, 1, 1});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    StaticBox("Wall", {6, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine(), {0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::Everything(),
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    ASSERT_TRUE(Physics::Raycast(engine(), {0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::Everything(),
                                 QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Zone");
    engine().project().queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(engine(), {0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
}

// The wall lies straight along x within reach of an ordinary ray, so the misses come from the zero
// direction, the negative length and the NaN length, not from an empty scene.
TEST_F(QueryTest, DegenerateRaysFindNothing) {
    StaticBox("Wall", {3, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(engine(), {0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast(engine(), {0, 0, 0}, {1, 0, 0}, hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast(engine(), {0, 0, 0}, {1, 0, 0}, hit, std::nanf("")));
}

TEST_F(QueryTest, OverlapFillsAtMostTheBufferInAStableOrder) {
    // The boxes form a grid 16 wide at a spacing of 0.3; box 17, for example, stands at x = 0.3, z
    // = 0.3. The whole grid spans 0 to 4.5 on both axes, well inside the query's radius of 10, so
    // only the buffer can limit the count.
    for (int i = 0; i < 250; ++i)
        StaticBox("Box" + std::to_string(i), {(i % 16) * 0.3f, 0, (i / 16) * 0.3f},
                  {0.2f, 0.2f, 0.2f});
    // The vector is sized, not merely reserved, because its size is the room the query has. With
    // 200 places the first 200 boxes in creation order are expected; with 300 places, all 250.
    std::vector<Ref<Collider>> buffer(200);
    const int n = Physics::OverlapSphere(engine(), {2.4f, 0, 2.4f}, 10.0f, buffer);
    EXPECT_EQ(n, 200);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(buffer[i]->gameObject().name(), "Box" + std::to_string(i));
    std::vector<Ref<Collider>> big(300);
    EXPECT_EQ(Physics::OverlapSphere(engine(), {2.4f, 0, 2.4f}, 10.0f, big), 250);
}

// The turned box has an edge at x = 1.414, which is 0.486 from the query centre at 1.9: a radius
// of 0.52 touches it and 0.45 does not. This tells the turned shape from an unturned one, whose
// face would be at 1.
TEST_F(QueryTest, OverlapIsExactPerColliderAndFollowsRadiusChanges) {
    GameObject& box = StaticBox("Box", {0, 0, 0}, {2, 2, 2});
    box.transform().SetRotation(math::AngleAxis(45, math::kUp));
    GameObject& ball = Ball("Ball", {5, 0, 0}, 0.5f);
    ball.GetComponent<Rigidbody>()->SetIsKinematic(true);
    FixedSteps();
    std::vector<Ref<Collider>> buffer(8);
    // The rotated box's corner reaches 1.414 along x; its bounds do too.
    EXPECT_EQ(Physics::OverlapSphere(engine(), {1.9f, 0, 0}, 0.52f, buffer), 1);
    EXPECT_EQ(Physics::OverlapSphere(engine(), {1.9f, 0, 0}, 0.45f, buffer), 0);
    EXPECT_EQ(Physics::OverlapSphere(engine(), {3.6f, 0, 0}, 1.0f, buffer), 1);
    EXPECT_EQ(buffer[0]->gameObject().name(), "Ball");
    // The query sphere reaches x = 3.6 + 1 = 4.6. The ball's surface was at 4.5 and now moves back
    // to 4.7, so it drops out. No step runs in between, so the overlap must use the new radius
    // straight away.
    ball.GetComponent<SphereCollider>()->SetRadius(0.3f);
    EXPECT_EQ(Physics::OverlapSphere(engine(), {3.6f, 0, 0}, 1.0f, buffer), 0);
    EXPECT_EQ(Physics::OverlapSphere(engine(), {2, 0, 0}, 5.0f, buffer, LayerMask{0}), 0);

    const Bounds b = box.GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
}

TEST_F(QueryTest, MeshWithBadTrianglesFromLevelDataIsRefusedAndTouchesNothing) {
    // Must exist before the mesh is built, so that the message logged about the refused mesh is
    // captured.
    LogCapture capture;
    GameObject* ground = nullptr;
    {
        // The fields are written raw through the registry, as level data does, without passing
        // through SetTriangles. Index 7 has no vertex among the three given. The checks come after
        // this scope closes, when the mesh must have been refused with its object named in the
        // log.
        Scene::Build build(scene());
        ground = &Create("Ground");
        auto& mesh = ground->AddComponent<MeshCollider>();
        auto* type = TypeRegistry::Instance().Find("MeshCollider");
        *static_cast<std::vector<Vec3>*>(type->FieldAddress(mesh, *type->FindField("vertices"))) = {
            {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}};
        *static_cast<std::vector<int>*>(type->FieldAddress(mesh, *type->FindField("triangles"))) = {
            0, 1, 7};
    }
    EXPECT_TRUE(capture.Contains("/Ground"));
    EXPECT_EQ(ground->GetComponent<MeshCollider>()->TriangleCount(), 0u);
    EXPECT_FALSE(Physics::Raycast(engine(), {0, 5, 0}, {0, -1, 0}));
    // No expectation follows; stepping the world with the refused mesh in it must simply work.
    FixedSteps(3);
}

// The two refusals cover an index beyond the vertices (2 with only two given) and an index count
// that is not a multiple of three. The accepted square is wound so that both triangles face up.
// The ball and the ray both come down where x equals z, on the edge the two triangles share, so a
// gap at the seam would show. The ball rests at its radius, 0.5.
TEST_F(QueryTest, MeshColliderIsSolidGroundAndRefusesBadTriangles) {
    GameObject& ground = Create("Ground");
    auto& mesh = ground.AddComponent<MeshCollider>();
    std::string why;
    EXPECT_FALSE(mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}, &why));
    EXPECT_NE(why.find("outside"), std::string::npos);
    EXPECT_FALSE(mesh.SetTriangles({{0, 0, 0}}, {0, 0}, &why));
    ASSERT_TRUE(mesh.SetTriangles({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                  {0, 2, 1, 0, 3, 2}));

    GameObject& ball = Ball("Ball", {2, 3, 2});
    FixedSteps(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine(), {-3, 5, -3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), &ground);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// Only a body the simulation moves counts: kinematic bodies, static colliders and a trigger
// riding on a dynamic body's side are passed over, and a moved body is seen where the world
// last put it.
TEST_F(QueryTest, DynamicBodyNearSeesOnlySimulatedBodies) {
    StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
    GameObject& pushed = Ball("Pushed", {4, 0, 0});
    pushed.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& carrier = Ball("Carrier", {8, 0, 0});
    // Without gravity the carrier stays at y = 0, where the cases look for it and its trigger.
    carrier.GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject& zone = Create("Zone", &carrier);
    zone.transform().SetLocalPosition({0, 0, 3});
    auto& sphere = zone.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetIsTrigger(true);
    FixedSteps();
    // The ball at x = 8 reaches 8.5. From 9.2 the gap is 0.7, within a radius of 0.75; from 10 it
    // is 1.5, beyond 0.5. The trigger case is centred on the trigger itself, 2.5 from the ball's
    // surface.
    struct Case {
        Vec3 centre;
        float radius;
        bool near;
    } cases[] = {
        {{0, 0, 0}, 1.0f, false},   // the static wall
        {{4, 0, 0}, 1.0f, false},   // the kinematic ball
        {{8, 0, 3}, 0.3f, false},   // the trigger on the dynamic ball, clear of the ball
        {{8, 0, 0}, 0.3f, true},    // the dynamic ball itself
        {{9.2f, 0, 0}, 0.75f, true},  // its bounds reached from the side
        {{10, 0, 0}, 0.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics::DynamicBodyNear(engine(), c.centre, c.radius), c.near)
            << "at " << c.centre.x << "," << c.centre.z << " within " << c.radius;
    carrier.transform().SetPosition({20, 0, 0});
    FixedSteps();
    EXPECT_FALSE(Physics::DynamicBodyNear(engine(), {8, 0, 0}, 0.3f)) << "seen where it stood";
    EXPECT_TRUE(Physics::DynamicBodyNear(engine(), {20, 0, 0}, 0.3f));
}

// Only solid colliders of bodies the simulation moves are reported, on the mask, in the order
// they joined the world; the many static and kinematic colliders around take none of the
// places in the buffer. The same with few simulated bodies and with a crowd of them far away.
TEST_F(QueryTest, OverlapSphereDynamicFindsOnlySimulatedBodiesInACrowd) {
    for (const int crowd : {0, 40}) {
        SCOPED_TRACE(crowd);
        const std::vector<GameObject*> roots = scene().roots();
        // The second pass reuses the names of the first, so the old objects are cleared first. The
        // loop walks a copy of the roots, which destroying objects cannot disturb.
        for (GameObject* o : roots) scene().Destroy(*o);
        for (int i = 0; i < crowd; ++i)
            Ball("Far" + std::to_string(i), {100.0f + 2.0f * i, 0, 50})
                .GetComponent<Rigidbody>()
                ->SetUseGravity(false);
        // Twelve static and kinematic colliders joined before the bodies to be found.
        for (int i = 0; i < 6; ++i) {
            StaticBox("Wall" + std::to_string(i), {0, 0, 0}, {1, 1, 1});
            Ball("Walker" + std::to_string(i), {0.2f, 0, 0})
                .GetComponent<Rigidbody>()
                ->SetIsKinematic(true);
        }
        // The sphere queried has radius 0.5 at the origin. Pushed and OtherLayer start with their
        // nearest points 0.15 from it, and Away 2.75 from it. Zone overlaps the sphere too but is
        // a trigger, so its name must not turn up.
        GameObject& pushed = Ball("Pushed", {0.4f, 0, 0}, 0.25f);
        GameObject& zone = Create("Zone", &pushed);
        zone.AddComponent<SphereCollider>().SetIsTrigger(true);
        GameObject& other = Ball("OtherLayer", {-0.4f, 0, 0}, 0.25f);
        other.SetLayer(3);
        GameObject& away = Ball("Away", {3, 0, 0}, 0.25f);
        for (GameObject* o : {&pushed, &other, &away})
            o->GetComponent<Rigidbody>()->SetUseGravity(false);
        FixedSteps();
        struct Case {
            const char* name;
            LayerMask mask;
            std::vector<std::string> found;
        } cases[] = {
            {"every layer", LayerMask::Everything(), {"Pushed", "OtherLayer"}},
            {"the default layer", LayerMask::Of(0), {"Pushed"}},
            {"no layer", LayerMask{0}, {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Eight places are fewer than the twelve static and kinematic colliders at the centre,
            // so if those took places the bodies created after them could be crowded out.
            std::array<Ref<Collider>, 8> results;
            const int n = Physics::OverlapSphereDynamic(engine(), {0, 0, 0}, 0.5f, results, c.mask);
            std::vector<std::string> names;
            for (int i = 0; i < n; ++i)
                names.push_back(results[static_cast<std::size_t>(i)]->gameObject().name());
            // Comparing whole vectors checks the order as well as the members: Pushed was created
            // before OtherLayer.
            EXPECT_EQ(names, c.found);
        }
    }
}

// The bodies counted follow the simulation's: switched to kinematic and back, disabled and
// enabled, destroyed. The same with few simulated bodies and with a crowd of them far away.
TEST_F(QueryTest, DynamicBodyNearFollowsBodiesSwitchedDisabledAndDestroyed) {
    for (const int crowd : {0, 40}) {
        SCOPED_TRACE(crowd);
        for (int i = 0; i < crowd; ++i) {
            GameObject& far = Ball("Far" + std::to_string(i), {100.0f + 2.0f * i, 0, 50});
            far.GetComponent<Rigidbody>()->SetUseGravity(false);
        }
        // Each pass has its own spot, z = 30 and then z = 70, both clear of the crowd's row at z =
        // 50.
        GameObject& ball = Ball("Ball" + std::to_string(crowd), {0, 0, 30.0f + crowd});
        Rigidbody* rb = ball.GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        const Vec3 at = ball.transform().position();
        FixedSteps();
        // The rows are successive changes to one body, not independent cases: each starts from the
        // state the row before left, so their order matters. The local name hides the fixture's
        // Step method here, but FixedSteps can still be called.
        struct Step {
            const char* change;
            void (*apply)(Rigidbody&);
            bool near;
        } steps[] = {
            {"as made", [](Rigidbody&) {}, true},
            {"made kinematic", [](Rigidbody& r) { r.SetIsKinematic(true); }, false},
            {"simulated again", [](Rigidbody& r) { r.SetIsKinematic(false); }, true},
            {"disabled", [](Rigidbody& r) { r.SetEnabled(false); }, false},
            {"enabled", [](Rigidbody& r) { r.SetEnabled(true); }, true},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.change);
            s.apply(*rb);
            // Asked before and after a step, so that a change must count immediately and must not
            // be undone when the world next updates.
            EXPECT_EQ(Physics::DynamicBodyNear(engine(), at, 0.3f), s.near) << "before a step";
            FixedSteps();
            EXPECT_EQ(Physics::DynamicBodyNear(engine(), at, 0.3f), s.near) << "after a step";
        }
        scene().Destroy(ball);
        FixedSteps();
        EXPECT_FALSE(Physics::DynamicBodyNear(engine(), at, 0.3f)) << "destroyed";
        // The place of Far0, occupied only when there is a crowd. It shows that removing the ball
        // left the other bodies countable.
        EXPECT_EQ(Physics::DynamicBodyNear(engine(), {100, 0, 50}, 0.3f), crowd > 0);
    }
}

}  // namespace
}  // namespace tether::test
