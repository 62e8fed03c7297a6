// Trigger enter/exit and collision enter: who hears them, with which other object, in what
// order, and what happens when an object leaves the world while touching.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <functional>

namespace tether::test {
namespace {

class ContactTest : public PhysicsFixture {
protected:
    /// A trigger box at the origin and a ball that flies through it along x.
    void TriggerAndBall() {
        trigger = &StaticBox("Trigger", {0, 0, 0}, {2, 2, 2});
        trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
        triggerLog = &trigger->AddComponent<ContactRecorder>();
        ball = &Ball("Ball", {-4, 0, 0}, 0.25f);
        ballBody = ball->GetComponent<Rigidbody>();
        ballBody->SetUseGravity(false);
        ballBody->SetVelocity({10, 0, 0});
        ballLog = &ball->AddComponent<ContactRecorder>();
    }
    GameObject* trigger = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    ContactRecorder* triggerLog = nullptr;
    ContactRecorder* ballLog = nullptr;
};

TEST_F(ContactTest, PassingThroughATriggerEntersAndExitsOnceOnBothSides) {
    TriggerAndBall();
    FixedSteps(40);  // from 4 units before the trigger to 4 units past it
    ASSERT_GT(ball->transform().position().x, 2.0f);
    EXPECT_EQ(triggerLog->log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"enter Trigger", "exit Trigger"}));
    EXPECT_NEAR(ballBody->velocity().x, 10.0f, 1e-4f);  // a trigger pushes nothing
}

// A sphere and a box 2 m on a side (its edges rounded by a 4 cm margin), one of them a trigger:
// they overlap across a face, an edge and a corner up to the sphere's radius, wherever the
// sphere's centre lies inside, and the box's turn counts.
TEST_F(ContactTest, ASphereAndABoxOverlapWhereTheirShapesMeet) {
    struct Case {
        const char* name;
        Vec3 centre;     // the sphere's, radius 0.5
        float boxTurn;   // degrees about y
        bool overlaps;
    };
    const Case cases[] = {
        {"short of a face", {1.55f, 0, 0}, 0, false},
        {"into a face", {1.45f, 0, 0}, 0, true},
        {"into a face from below", {0, -1.45f, 0}, 0, true},
        {"short of an edge", {1.38f, 1.38f, 0}, 0, false},
        {"into an edge", {1.31f, 1.31f, 0}, 0, true},
        {"short of a corner", {1.32f, 1.32f, -1.32f}, 0, false},
        {"into a corner", {1.25f, 1.25f, -1.25f}, 0, true},
        {"centre inside", {0.2f, 0.1f, -0.3f}, 0, true},
        {"short of a turned box's edge", {2.0f, 0, 0}, 45, false},
        {"into a turned box's edge", {1.85f, 0, 0}, 45, true},
        {"where only the box unturned would reach", {1.1f, 0, 1.1f}, 45, false},
        {"into an edge unturned", {1.1f, 0, 1.1f}, 0, true},
    };
    for (const bool sphereIsTrigger : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sphereIsTrigger ? ", sphere trigger" : ", box trigger"));
            GameObject& box = Create("Box");
            box.transform().SetRotation(math::FromEulerDegrees({0, c.boxTurn, 0}));
            box.AddComponent<BoxCollider>().SetSize({2, 2, 2});
            GameObject& sphere = Create("Sphere");
            sphere.transform().SetPosition(c.centre);
            sphere.AddComponent<SphereCollider>().SetRadius(0.5f);
            // The trigger stands alone; the other side moves by script, as a pad or a piece.
            GameObject& trigger = sphereIsTrigger ? sphere : box;
            GameObject& other = sphereIsTrigger ? box : sphere;
            trigger.GetComponent<Collider>()->SetIsTrigger(true);
            other.AddComponent<Rigidbody>().SetIsKinematic(true);
            auto& log = trigger.AddComponent<ContactRecorder>();
            FixedSteps(2);
            EXPECT_EQ(log.Count("enter " + other.name()), c.overlaps ? 1 : 0);
            scene().DestroyImmediate(box);
            scene().DestroyImmediate(sphere);
            Step();
        }
    }
}

TEST_F(ContactTest, LeavingTheWorldInsideATriggerExitsOnce) {
    struct Case {
        const char* name;
        void (*leave)(Scene&, GameObject&);
        bool ballHearsExit;
    };
    const Case cases[] = {
        {"destroyed", [](Scene& s, GameObject& o) { s.Destroy(o); }, false},
        {"deactivated", [](Scene&, GameObject& o) { o.SetActive(false); }, false},
        {"collider disabled",
         [](Scene&, GameObject& o) { o.GetComponent<SphereCollider>()->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerAndBall();
        FixedSteps(20);  // at the centre
        ballBody->SetVelocity(Vec3(0.0f));
        ASSERT_EQ(triggerLog->log, (std::vector<std::string>{"enter Ball"}));
        Ref<GameObject> ballRef = ball;
        Ref<ContactRecorder> ballLogRef = ballLog;
        c.leave(scene(), *ball);
        FixedSteps(3);
        EXPECT_EQ(triggerLog->log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
        if (ballLogRef) {  // an inactive object hears nothing
            EXPECT_EQ(ballLogRef->Count("exit Trigger"), c.ballHearsExit ? 1 : 0);
        }
        scene().DestroyImmediate(*trigger);
        if (ballRef) scene().DestroyImmediate(*ballRef);
        Step();
    }
}

TEST_F(ContactTest, DestroyingTheTriggerItselfNeverCallsItsDestroyedListener) {
    TriggerAndBall();
    FixedSteps(20);
    scene().Destroy(*trigger);
    Step();  // flushed: the trigger's recorder is gone
    FixedSteps(3);
    EXPECT_EQ(ballLog->log, (std::vector<std::string>{"enter Trigger", "exit Trigger"}));
}

TEST_F(ContactTest, CollisionEnterNamesTheBodyObjectOfAChildCollider) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& groundLogHolder = *scene().FindByName("Ground");
    auto& groundLog = groundLogHolder.AddComponent<ContactRecorder>();
    // A body whose only collider sits on a child object.
    GameObject& player = Create("Player");
    player.transform().SetPosition({0, 2, 0});
    player.AddComponent<Rigidbody>();
    auto& playerLog = player.AddComponent<ContactRecorder>();
    GameObject& feet = Create("Feet", &player);
    feet.AddComponent<CapsuleCollider>();
    auto& feetLog = feet.AddComponent<ContactRecorder>();

    FixedSteps(60);
    EXPECT_EQ(groundLog.log, (std::vector<std::string>{"hit Player"}));
    EXPECT_EQ(groundLog.last.collider, feet.GetComponent<Collider>());
    EXPECT_EQ(groundLog.last.rigidbody, player.GetComponent<Rigidbody>());
    // Both the collider's object and the body's object hear the ground, once each.
    EXPECT_EQ(playerLog.log, (std::vector<std::string>{"hit Ground"}));
    EXPECT_EQ(feetLog.log, (std::vector<std::string>{"hit Ground"}));
    EXPECT_EQ(playerLog.last.thisCollider, feet.GetComponent<Collider>());
    ASSERT_FALSE(playerLog.last.contacts.empty());
    EXPECT_GT(playerLog.last.normal().y, 0.9f);  // the ground pushes the player up
    EXPECT_LT(groundLog.last.normal().y, -0.9f);
    EXPECT_GT(playerLog.last.relativeVelocity.y, 0.5f);  // the ground rushes up at the player
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.05f);  // resting on its capsule
}

TEST_F(ContactTest, ABodyAsleepInsideATriggerStaysInside) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    trigger = &StaticBox("Zone", {0, 1, 0}, {4, 2, 4});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = trigger->AddComponent<ContactRecorder>();
    GameObject& ball = Ball("Ball", {0, 0.6f, 0});
    FixedSteps(400);
    EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter Ball"}));
    ball.transform().SetPosition({8, 0.5f, 0});  // a teleport out wakes it and leaves
    FixedSteps(2);
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

// Released pieces stay in the simulation with the pairs they had while held: the landing on
// the piece below must still be heard, once, and resting on it must stay quiet.
TEST_F(ContactTest, AHeldPieceReleasedOntoAnotherHitsItOnce) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& lower = StaticBox("Lower", {0, 0.5f, 0}, {1, 1, 1});
    GameObject& upper = StaticBox("Upper", {0, 1.6f, 0}, {1, 1, 1});
    for (GameObject* o : {&lower, &upper}) o->AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& log = upper.AddComponent<ContactRecorder>();
    FixedSteps(5);
    EXPECT_TRUE(log.log.empty());  // held pieces only pass each other
    upper.GetComponent<Rigidbody>()->SetIsKinematic(false);
    FixedSteps(300);  // falls, lands and rests on the held piece
    EXPECT_EQ(log.log, (std::vector<std::string>{"hit Lower"}));
    EXPECT_NEAR(upper.transform().position().y, 1.5f, 0.05f);
}

TEST_F(ContactTest, ATriggerOnAChildOfABodyRidesWithIt) {
    StaticBox("Post", {3, 0, 0}, {1, 1, 1});
    GameObject& player = Create("Player");
    player.AddComponent<Rigidbody>().SetUseGravity(false);
    player.AddComponent<SphereCollider>().SetRadius(0.3f);
    GameObject& reach = Create("Reach", &player);
    auto& sensor = reach.AddComponent<SphereCollider>();
    sensor.SetRadius(1.0f);
    sensor.SetIsTrigger(true);
    auto& reachLog = reach.AddComponent<ContactRecorder>();
    auto& playerLog = player.AddComponent<ContactRecorder>();
    player.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    FixedSteps(80);  // the sensor reaches the post after 38 steps, the body after 55
    EXPECT_EQ(reachLog.log, (std::vector<std::string>{"enter Post"}));
    // The body's object hears its child trigger too, and its own solid contact.
    EXPECT_EQ(playerLog.Count("enter Post"), 1);
    EXPECT_EQ(playerLog.Count("hit Post"), 1);
    EXPECT_NEAR(player.transform().position().x, 2.2f, 0.02f);
    EXPECT_EQ(world->BodyCount(), 1u);
}

TEST_F(ContactTest, AGrowingSensorEntersOnceAndACollapsedOneExits) {
    StaticBox("Rock", {2, 0, 0}, {1, 1, 1});
    GameObject& sensor = Create("Sensor");
    sensor.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& sphere = sensor.AddComponent<SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(0.0f);
    auto& log = sensor.AddComponent<ContactRecorder>();
    for (int i = 1; i <= 30; ++i) {  // grows a little every frame, past the rock's face at 1.5
        sphere.SetRadius(i * 0.1f);
        FixedSteps();
    }
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter Rock"}));
    sphere.SetRadius(0.0f);
    FixedSteps();
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter Rock", "exit Rock"}));
}

TEST_F(ContactTest, ReactivatedInsideATriggerEntersAgain) {
    TriggerAndBall();
    FixedSteps(20);
    ballBody->SetVelocity(Vec3(0.0f));
    ball->SetActive(false);
    FixedSteps(2);
    ball->SetActive(true);
    FixedSteps(2);
    EXPECT_EQ(triggerLog->log, (std::vector<std::string>{"enter Ball", "exit Ball", "enter Ball"}));
}

TEST_F(ContactTest, LayersThatDoNotCollidePassThroughAndChangesActNextStep) {
    engine().project().SetLayersCollide(8, 9, false);
    engine().project().SetLayersCollide(10, 9, false);
    GameObject& wall = StaticBox("Wall", {0, 0, 0}, {0.5f, 4, 4});
    wall.SetLayer(9);
    GameObject& ball = Ball("Ball", {-3, 0, 0}, 0.25f);
    ball.SetLayer(8);
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({5, 0, 0});
    FixedSteps(50);
    EXPECT_GT(ball.transform().position().x, 1.0f);  // passed through

    ball.SetLayer(0);
    rb.SetVelocity({-5, 0, 0});
    FixedSteps(50);
    EXPECT_GT(ball.transform().position().x, 0.2f);  // stopped by the wall this time

    ball.SetLayer(10);
    rb.SetVelocity({-5, 0, 0});
    FixedSteps(50);
    EXPECT_LT(ball.transform().position().x, -1.0f);
}

// Only objects that can touch are kept as pairs by the world (their count is what a crowded
// fight costs): static geometry with static geometry, two parts of one body, layers that
// never meet and solids that the simulation does not move (static, kinematic) form none,
// however much they overlap; a trigger meets a kinematic body.
TEST_F(ContactTest, OnlyObjectsThatCanTouchAreKeptAsPairs) {
    engine().project().SetLayersCollide(8, 9, false);
    auto kinematicBall = [this](const char* name, const Vec3& at) -> GameObject& {
        GameObject& o = Ball(name, at);
        o.GetComponent<Rigidbody>()->SetIsKinematic(true);
        return o;
    };
    struct Case {
        const char* name;
        int pairs;
        std::function<void()> build;
    } cases[] = {
        {"a ball in a static box", 1,
         [this] {
             StaticBox("Box", {0, 0, 0}, {2, 2, 2});
             Ball("Ball", {0, 0, 0});
         }},
        {"a kinematic ball in a static box", 0,
         [&] {
             StaticBox("Box", {0, 0, 0}, {2, 2, 2});
             kinematicBall("Ball", {0, 0, 0});
         }},
        {"two kinematic balls", 0,
         [&] {
             kinematicBall("A", {0, 0, 0});
             kinematicBall("B", {0.5f, 0, 0});
         }},
        {"a kinematic ball in a static trigger", 1,
         [&] {
             StaticBox("Zone", {0, 0, 0}, {2, 2, 2})
                 .GetComponent<BoxCollider>()
                 ->SetIsTrigger(true);
             kinematicBall("Ball", {0, 0, 0});
         }},
        {"a kinematic ball's trigger and another kinematic ball", 1,
         [&] {
             GameObject& carrier = kinematicBall("Carrier", {0, 0, 0});
             GameObject& zone = Create("Zone", &carrier);
             zone.transform().SetLocalPosition({2, 0, 0});
             zone.AddComponent<SphereCollider>().SetIsTrigger(true);
             kinematicBall("Other", {2.5f, 0, 0});
         }},
        {"two static boxes", 0,
         [this] {
             StaticBox("A", {0, 0, 0}, {2, 2, 2});
             StaticBox("B", {0.5f, 0, 0}, {2, 2, 2});
         }},
        {"a body's two parts and its trigger", 0,
         [this] {
             GameObject& body = Ball("Body", {0, 0, 0});
             Create("Part", &body).AddComponent<SphereCollider>().SetRadius(0.5f);
             Create("Zone", &body).AddComponent<SphereCollider>().SetIsTrigger(true);
         }},
        {"layers that never meet", 0,
         [this] {
             StaticBox("Box", {0, 0, 0}, {2, 2, 2}).SetLayer(9);
             Ball("Ball", {0, 0, 0}).SetLayer(8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GameObject*> roots = scene().roots();
        for (GameObject* o : roots) scene().Destroy(*o);
        FixedSteps();
        ASSERT_EQ(world->BoundsPairCount(), 0u);
        c.build();
        FixedSteps();
        EXPECT_EQ(world->BoundsPairCount(), static_cast<std::size_t>(c.pairs));
    }
}

// A moving body's bounds reach ahead of it by the project's share of its half size (a ball
// of 0.5 m: 0.2 m at 0.4), so it is paired with a wall it is about to reach a little before
// the two touch, and not with one as near behind it.
TEST_F(ContactTest, AMovingBodysBoundsReachAheadOfItAsFarAsTheProjectSays) {
    struct Case {
        float prediction;
        float wallGap;  // from the ball's surface to the wall once it has moved, - behind it
        int pairs;
    } cases[] = {
        {0.4f, 0.2f, 1}, {0.4f, 0.3f, 0}, {0.4f, -0.2f, 0}, {0.0f, 0.0f, 1}, {0.0f, 0.1f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "prediction " << c.prediction << ", wall " << c.wallGap << " m on");
        const std::vector<GameObject*> roots = scene().roots();
        for (GameObject* o : roots) scene().Destroy(*o);
        FixedSteps();
        engine().project().boundsPrediction = c.prediction;
        // A 1 m wall whose near face is wallGap from where the ball's surface ends up.
        const float side = c.wallGap >= 0.0f ? 1.0f : -1.0f;
        StaticBox("Wall", {0.1f + side * (0.5f + std::abs(c.wallGap) + 0.5f), 0, 0}, {1, 1, 1});
        Rigidbody& ball = *Ball("Ball", {0, 0, 0}).GetComponent<Rigidbody>();
        ball.SetUseGravity(false);
        FixedSteps(3);  // settled in the world
        ball.SetVelocity({1, 0, 0});
        FixedSteps(5);  // 0.1 m on
        ASSERT_NEAR(ball.transform().position().x, 0.1f, 1e-4f);
        EXPECT_EQ(world->BoundsPairCount(), static_cast<std::size_t>(c.pairs));
    }
}

// A kinematic body holds no pair with the kinematic and static solids it overlaps. Handed to
// the simulation, it gains them at once, without either side moving: it is told of the
// collision and pushed out. Made kinematic again, it drops them.
TEST_F(ContactTest, ABodyMadeDynamicGainsThePairsOfWhatItOverlaps) {
    GameObject& pusher = Ball("Pusher", {0, 0, 0});
    pusher.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& ball = Ball("Ball", {0.6f, 0, 0}, 0.25f);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& log = ball.AddComponent<ContactRecorder>();
    FixedSteps(3);
    ASSERT_EQ(world->BoundsPairCount(), 0u);

    body.SetIsKinematic(false);
    FixedSteps();
    EXPECT_EQ(world->BoundsPairCount(), 1u);
    EXPECT_EQ(log.log, (std::vector<std::string>{"hit Pusher"}));
    FixedSteps(20);
    EXPECT_GT(ball.transform().position().x, 0.74f) << "pushed clear of the kinematic ball";
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-6f);

    body.SetIsKinematic(true);
    ball.transform().SetPosition({0.6f, 0, 0});
    FixedSteps();
    EXPECT_EQ(world->BoundsPairCount(), 0u);
}

// A body that changes layer keeps its place in the world: pairs it already had are dropped
// when the new layer ignores the other side, and formed when it now collides with something
// it already overlaps, without either moving.
TEST_F(ContactTest, ALayerChangeActsOnPairsABodyAlreadyHas) {
    engine().project().SetLayersCollide(8, 9, false);
    GameObject& slab = StaticBox("Slab", {0, -0.5f, 0}, {10, 1, 10});
    slab.SetLayer(8);
    GameObject& ball = Ball("Ball", {0, 0.5f, 0});
    FixedSteps(200);  // rests on the slab, asleep
    ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    ball.SetLayer(9);
    FixedSteps(30);
    EXPECT_LT(ball.transform().position().y, -1.0f);  // fell through

    GameObject& zone = StaticBox("Zone", {5, 0, 0}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone.SetLayer(8);
    auto& log = zone.AddComponent<ContactRecorder>();
    GameObject& still = Ball("Still", {5, 0, 0}, 0.3f);
    still.SetLayer(9);
    still.GetComponent<Rigidbody>()->SetIsKinematic(true);
    FixedSteps(3);
    EXPECT_TRUE(log.log.empty());
    still.SetLayer(0);
    FixedSteps();
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter Still"}));
    still.SetLayer(9);
    FixedSteps();
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter Still", "exit Still"}));
}

TEST_F(ContactTest, AChangedLayerMatrixActsOnObjectsAlreadyTogether) {
    engine().project().SetLayersCollide(8, 9, false);
    TriggerAndBall();
    trigger->SetLayer(9);
    ball->SetLayer(8);
    ball->transform().SetPosition({0, 0, 0});
    ballBody->SetVelocity(Vec3(0.0f));
    FixedSteps(3);
    EXPECT_TRUE(triggerLog->log.empty());
    engine().project().SetLayersCollide(8, 9, true);
    FixedSteps();
    EXPECT_EQ(triggerLog->log, (std::vector<std::string>{"enter Ball"}));
}

TEST_F(ContactTest, EventsArriveInTheOrderTheCollidersJoinedTheWorld) {
    trigger = &StaticBox("Zone", {0, 0, 0}, {10, 2, 10});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = trigger->AddComponent<ContactRecorder>();
    for (const char* name : {"C", "A", "B"}) {
        GameObject& b = Ball(name, {0, 5, 0}, 0.2f);
        b.GetComponent<Rigidbody>()->SetUseGravity(false);
    }
    FixedSteps();
    for (const char* name : {"C", "A", "B"})
        scene().FindByName(name)->transform().SetPosition({0, 0, 0});
    FixedSteps();
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter C", "enter A", "enter B"}));
}

}  // namespace
}  // namespace tether::test
