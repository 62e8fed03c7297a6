// The filters and the layer check fed by real contacts from the physics world.
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/gameplay/physics/LayerCheck.h"
#include "game/gameplay/physics/OnCollisionComponent.h"
#include "game/gameplay/physics/OnTriggerComponent.h"
#include "tests/support/Fixture.h"

namespace tether::game {
namespace {

// The layer of the wall, and the one all three filters look for. The ball and the sensor are not
// put on it, so they cannot match each other.
constexpr int kObstacle = 9;

class ContactFilterPhysicsTest : public test::EngineFixture {
protected:
    // The scene goes first, while the recorders its listeners write to still exist.
    void TearDown() override { _engine.reset(); }
    // Builds a ball with two sets of filters: the collision filter sits on the ball itself, while
    // the trigger filter and the layer check sit on a child sensor. Contacts come from the physics
    // steps alone; no handler is called by hand.
    ContactFilterPhysicsTest() {
        PhysicsWorld::Install(engine());
        // Contacts depend on the project's layer matrix, so the ball's layer and the wall's are
        // explicitly allowed to meet.
        engine().project().SetLayersCollide(0, kObstacle, true);
        engine().project().SetLayersCollide(0, 0, true);
        ball = &Create("Ball");
        ball->transform().SetPosition({0, 0.5f, 0});
        body = &ball->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        ball->AddComponent<SphereCollider>();
        // As a child of the ball the sensor travels with it, and its 1.5 radius reaches ahead, so
        // the trigger meets the wall before the ball does.
        GameObject& sensor = Create("Sensor", ball);
        auto& sphere = sensor.AddComponent<SphereCollider>();
        sphere.SetIsTrigger(true);
        sphere.SetRadius(1.5f);
        trigger = &sensor.AddComponent<OnTriggerComponent>();
        trigger->_layer = LayerMask::Of(kObstacle);
        check = &sensor.AddComponent<LayerCheck>();
        check->_filter = LayerMask::Of(kObstacle);
        collision = &ball->AddComponent<OnCollisionComponent>();
        collision->_filter = LayerMask::Of(kObstacle);

        wall = &Create("Wall");
        wall->SetLayer(kObstacle);
        wall->transform().SetPosition({0, 0.5f, 4});
        // One unit thick around z = 4, so the near face is at z = 3.5 and the sensor touches it
        // when the ball is at about z = 2.
        wall->AddComponent<BoxCollider>().SetSize({6, 2, 1});

        trigger->_onEnterWithInitiator.AddListener([this](GameObject* a, GameObject* b) { triggerPairs.emplace_back(a, b); });
        collision->_onEnterWithInitiator.AddListener([this](GameObject* a, GameObject* b) { collisionPairs.emplace_back(a, b); });
        Step(1, 0.02f);
    }
    GameObject* ball;
    GameObject* wall;
    Rigidbody* body;
    OnTriggerComponent* trigger;
    OnCollisionComponent* collision;
    LayerCheck* check;
    std::vector<std::pair<GameObject*, GameObject*>> triggerPairs, collisionPairs;
};

TEST_F(ContactFilterPhysicsTest, BallRunningIntoAWallIsSeenByEveryFilterInItsOwnOrder) {
    using Pair = std::pair<GameObject*, GameObject*>;
    body->SetVelocity({0, 0, 5});
    // At speed 5 each step covers 0.1, so 50 steps allow 5 units, more than the 3.5 to the wall.
    // The loop ends at the first collision; if none comes, the size check on collisionPairs fails
    // rather than the test hanging.
    for (int i = 0; i < 50 && collisionPairs.empty(); ++i) Step(1, 0.02f);
    // The trigger reached the wall first: (wall, the filter's own object, the sensor).
    ASSERT_EQ(triggerPairs.size(), 1u);
    EXPECT_EQ(triggerPairs[0], (Pair{wall, &trigger->gameObject()}));
    EXPECT_EQ(check->TriggersActive(), 1);
    EXPECT_TRUE(check->IsTouchingLayer());
    ASSERT_EQ(collisionPairs.size(), 1u);
    // The collision filter names its own object first and the wall second, the reverse of the
    // trigger's pair.
    EXPECT_EQ(collisionPairs[0], (Pair{ball, wall}));

    // Moving away: the layer check counts the wall out.
    body->SetVelocity({0, 0, -8});
    // One second at speed 8 carries the ball up to 8 units back, far more than the sensor's 1.5
    // radius, so the exit is certain to have been reported.
    Step(50, 0.02f);
    EXPECT_EQ(check->TriggersActive(), 0);
    EXPECT_FALSE(check->IsTouchingLayer());
}

}  // namespace
}  // namespace tether::game
