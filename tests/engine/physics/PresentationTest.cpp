// What level data and the debug layer see of physics: registered field names and the
// drawing of colliders and rays.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Physics.h"

namespace tether::test {
namespace {

class PresentationTest : public PhysicsFixture {};

TEST_F(PresentationTest, LevelDataNamesEveryPhysicsSetting) {
    const std::pair<const char*, std::vector<const char*>> types[] = {
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
        {"BoxCollider", {"size", "center", "isTrigger"}},
        {"SphereCollider", {"radius", "center", "isTrigger"}},
        {"CapsuleCollider", {"radius", "height", "direction", "center", "isTrigger"}},
        {"MeshCollider", {"vertices", "triangles", "isTrigger"}},
    };
    for (const auto& [name, fields] : types) {
        SCOPED_TRACE(name);
        const ComponentType* type = TypeRegistry::Instance().Find(name);
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->create);
        for (const char* f : fields) EXPECT_NE(type->FindField(f), nullptr) << f;
    }
    // A level file sets fields directly; a body with a mass of 0 still simulates sanely.
    auto rbType = TypeRegistry::Instance().Find("Rigidbody");
    GameObject* built = nullptr;
    {
        Scene::Build build(scene());
        built = &Create("FromData");
        auto& rb = built->AddComponent<Rigidbody>();
        *static_cast<float*>(rbType->FieldAddress(rb, *rbType->FindField("mass"))) = 0.0f;
    }
    EXPECT_FLOAT_EQ(built->GetComponent<Rigidbody>()->mass(), 1.0f);
}

TEST_F(PresentationTest, CollidersAndRaysAreDrawnOnlyWhileDebugDrawingIsOn) {
    StaticBox("Box", {0, 0, 0}, {1, 1, 1});
    Ball("Ball", {3, 0, 0});
    Step();
    Physics::Raycast(engine(), {-5, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(engine().debugDraw().lines().empty());
    EXPECT_TRUE(engine().debugDraw().spheres().empty());

    engine().debugDraw().SetEnabled(true);
    Step();
    EXPECT_EQ(engine().debugDraw().lines().size(), 12u);  // the box's edges
    ASSERT_EQ(engine().debugDraw().spheres().size(), 1u);
    EXPECT_FLOAT_EQ(engine().debugDraw().spheres()[0].radius, 0.5f);
    engine().debugDraw().Clear();
    ASSERT_TRUE(Physics::Raycast(engine(), {-5, 0, 0}, {1, 0, 0}));
    ASSERT_FALSE(engine().debugDraw().lines().empty());
    EXPECT_EQ(engine().debugDraw().lines()[0].to, Vec3(-0.5f, 0, 0));  // up to the hit point
}

}  // namespace
}  // namespace tether::test
