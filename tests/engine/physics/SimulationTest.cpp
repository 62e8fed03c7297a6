// Whole-simulation properties: fast bodies do not tunnel, compound bodies move as one, and a
// scene stepped twice from the same start ends in the same state.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

#include <functional>

namespace tether::test {
namespace {

class SimulationTest : public PhysicsFixture {};

TEST_F(SimulationTest, FastBallDoesNotPassAThinWall) {
    struct Case {
        float speed, radius;
    };
    for (const Case c : {Case{40, 0.5f}, Case{40, 0.1f}, Case{80, 0.1f}}) {
        SCOPED_TRACE(c.speed);
        SCOPED_TRACE(c.radius);
        GameObject& wall = StaticBox("Wall", {0, 0, 0}, {0.2f, 3, 3});
        GameObject& ball = Ball("Ball", {-5.03f, 0, 0.1f}, c.radius);
        auto& rb = *ball.GetComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetVelocity({c.speed, 0, 0});
        for (int i = 0; i < 25; ++i) {
            FixedSteps();
            ASSERT_LT(ball.transform().position().x, 0.0f) << "step " << i;
        }
        scene().DestroyImmediate(wall);
        scene().DestroyImmediate(ball);
    }
}

TEST_F(SimulationTest, ChildCollidersMoveWithTheirAncestorsBody) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& body = Create("Body");
    body.transform().SetPosition({0, 3, 0});
    body.AddComponent<Rigidbody>();
    GameObject& left = Create("Left", &body);
    left.transform().SetLocalPosition({-1, 0, 0});
    left.AddComponent<BoxCollider>();
    GameObject& right = Create("Right", &body);
    right.transform().SetLocalPosition({1, 0, 0});
    right.AddComponent<SphereCollider>();
    FixedSteps(100);
    // Resting on both parts, level, the children carried along.
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(left.transform().position().y, right.transform().position().y, 0.05f);
    EXPECT_EQ(left.GetComponent<Collider>()->attachedRigidbody(), body.GetComponent<Rigidbody>());
    EXPECT_EQ(world->BodyCount(), 1u);
}

TEST_F(SimulationTest, RemovingARigidbodyLeavesItsCollidersStatic) {
    GameObject& o = Ball("Ball", {0, 5, 0});
    FixedSteps(5);
    scene().Destroy(*o.GetComponent<Rigidbody>());
    Step();
    const float y = o.transform().position().y;
    FixedSteps(10);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    GameObject& dropped = Ball("Dropped", {0, 8, 0}, 0.5f);
    FixedSteps(100);
    EXPECT_NEAR(dropped.transform().position().y, y + 1.0f, 0.05f);  // lands on the static ball
}

// A collider is part of the nearest body above it, and stays so as bodies come and go and as
// it turns into a trigger: the body "Cart" comes to rest on the ground on the colliders that
// are its own, at the height they give it.
TEST_F(SimulationTest, AColliderBelongsToTheNearestBodyAboveItAsBodiesComeAndGo) {
    auto leg = [this](GameObject& cart, const char* name, float below) -> GameObject& {
        GameObject& o = Create(name, &cart);
        o.transform().SetLocalPosition({0, -below, 0});
        o.AddComponent<BoxCollider>();
        return o;
    };
    auto named = [this](const char* name) { return scene().FindByName(name); };
    struct Case {
        const char* name;
        // Builds under the cart (at y = 4, no body yet); acts after the first step.
        std::function<void(GameObject& cart)> build, change;
        float restingY;
    };
    const Case cases[] = {
        {"a body added above colliders already in the world",
         [&](GameObject& cart) { leg(cart, "Leg", 1); },
         [&](GameObject& cart) { cart.AddComponent<Rigidbody>(); }, 1.5f},
        {"the nearer of two bodies taken away",
         [&](GameObject& cart) {
             cart.AddComponent<Rigidbody>();
             leg(cart, "Crate", 2).AddComponent<Rigidbody>().SetIsKinematic(true);
         },
         [&](GameObject&) { scene().Destroy(*named("Crate")->GetComponent<Rigidbody>()); },
         2.5f},
        {"a collider turned into a trigger",
         [&](GameObject& cart) {
             cart.AddComponent<Rigidbody>();
             leg(cart, "Foot", 1);
             leg(cart, "Stilt", 2);
         },
         [&](GameObject&) { named("Stilt")->GetComponent<BoxCollider>()->SetIsTrigger(true); },
         1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
        GameObject& cart = Create("Cart");
        cart.transform().SetPosition({0, 4, 0});
        c.build(cart);
        FixedSteps();
        c.change(cart);
        FixedSteps(150);
        EXPECT_NEAR(cart.transform().position().y, c.restingY, 0.05f);
        scene().DestroyImmediate(cart);
        scene().DestroyImmediate(ground);
    }
}

/// A small pile of tumbling boxes and capsules on the ground, in a fresh engine each time.
struct PileRun : PhysicsFixture {
    void TestBody() override {}
    std::uint64_t Run(int steps) {
        StaticBox("Ground", {0, -0.5f, 0}, {30, 1, 30});
        for (int i = 0; i < 30; ++i) {
            GameObject& o = Create("Piece" + std::to_string(i));
            o.transform().SetPosition({(i % 5) * 0.7f, 1 + i * 0.6f, (i % 3) * 0.5f});
            o.transform().SetRotation(math::FromEulerDegrees({i * 13.0f, i * 7.0f, 0}));
            if (i % 2)
                o.AddComponent<BoxCollider>();
            else
                o.AddComponent<CapsuleCollider>();
            o.AddComponent<Rigidbody>().AddTorque({0, i * 0.1f, 0}, ForceMode::VelocityChange);
        }
        Step(steps, 0.02f);
        return scene().StateHash();
    }
};

std::uint64_t RunPile(int steps) {
    return PileRun().Run(steps);
}

TEST_F(SimulationTest, SameStartSameEnd) {
    const std::uint64_t a = RunPile(200);
    const std::uint64_t b = RunPile(200);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunPile(199));  // the hash does see the motion
}

}  // namespace
}  // namespace tether::test
