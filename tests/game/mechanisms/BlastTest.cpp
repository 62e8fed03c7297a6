// The blast: epicentre first, one hit per collider found, one explosion with the list; the
// cooling wait; the 200-collider buffer; and the wiring into the explosion.
#include "game/gameplay/mechanisms/ApplyExplosionComponent.h"
#include "game/gameplay/mechanisms/CheckSphereOverlapComponent.h"
#include "tests/game/mechanisms/PhysicsScene.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace tether::game {
namespace {

using test::FieldOf;
using test::Wire;

// Checks a blast by recording what its three events raise as lines of text in one shared log, so
// that order and content are compared together. The fixture's constructor sets the fields and adds
// the recording listeners before a test body runs. A test then places its colliders, steps the
// scene and casts, and reads the log and the last list. Casts are separated by physics steps where
// the wait between blasts matters, and two tests also wire the events into an explosion component
// to see what reaches it.
constexpr int kDebris = 8;

class BlastTest : public test::PhysicsScene {
protected:
    BlastTest() {
        GameObject& ball = Create("Ball");
        blast = &ball.AddComponent<CheckSphereOverlapComponent>();
        FieldOf<float>(*blast, "_delayBetweenSteps") = 0.12f;
        FieldOf<LayerMask>(*blast, "_layerMask") = LayerMask::Of(kDebris);
        FieldOf<float>(*blast, "_radius") = 2.0f;
        FieldOf<Vector3Event>(*blast, "_epicenterEvent").AddListener([this](Vec3 p) {
            // Name cuts each coordinate to a whole number, so the tests cast at whole-number
            // points to keep the log exact.
            log.push_back("epicentre " + Name(p));
        });
        FieldOf<DoubleGoEvent>(*blast, "_onHitDetected")
            .AddListener([this](GameObject* found, GameObject* blaster) {
                log.push_back("hit " + found->name() + " by " + blaster->name());
            });
        FieldOf<ExplosionEvent>(*blast, "_explosionEvent")
            .AddListener([this](const std::vector<GameObject*>& gos, float r) {
                // The radius is logged in tenths to avoid float formatting: 2.0 becomes "r=20".
                std::string line = "explosion r=" + std::to_string(static_cast<int>(r * 10));
                for (GameObject* go : gos) line += " " + go->name();
                log.push_back(line);
                // Copied, because the list arrives by reference and is read after the cast has
                // returned. The pointers own nothing.
                lastList = gos;
            });
    }
    static std::string Name(Vec3 p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
               "," + std::to_string(static_cast<int>(p.z));
    }
    // Only the point of the hit is filled in; the other fields keep their defaults.
    void Cast(Vec3 at) {
        RaycastHit hit;
        hit.point = at;
        blast->CastSphere(hit);
    }

    CheckSphereOverlapComponent* blast = nullptr;
    std::vector<std::string> log;
    std::vector<GameObject*> lastList;
};

// A and B lie within 2 m of the origin. Far is out of reach, and OtherLayer is close enough but on
// layer 0, which the mask for layer 8 leaves out.
TEST_F(BlastTest, EpicentreThenEachHitThenOneExplosion) {
    StaticBox("A", {1, 0, 0}, Vec3(0.5f), kDebris);
    StaticBox("B", {0, 0, -1.5f}, Vec3(0.5f), kDebris);
    StaticBox("Far", {5, 0, 0}, Vec3(0.5f), kDebris);
    StaticBox("OtherLayer", {0.5f, 0, 0}, Vec3(0.5f), 0);
    Step(1);
    // Called by its name rather than directly, the way a wired event reaches it.
    test::CallOp(*blast, "CastSphere", RaycastHit{{0, 0, 0}, {0, 1, 0}, 1.0f, {}});

    // One epicentre, two hits and one explosion.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "epicentre 0,0,0");
    // The query's order decides the order of the hits; the list keeps that same order.
    std::vector<std::string> hitNames{log[1], log[2]};
    std::sort(hitNames.begin(), hitNames.end());
    EXPECT_EQ(hitNames, (std::vector<std::string>{"hit A by Ball", "hit B by Ball"}));
    ASSERT_EQ(lastList.size(), 2u);
    EXPECT_EQ(log[1], "hit " + lastList[0]->name() + " by Ball");
    EXPECT_EQ(log[2], "hit " + lastList[1]->name() + " by Ball");
    EXPECT_EQ(log[3], "explosion r=20 " + lastList[0]->name() + " " + lastList[1]->name());
    EXPECT_EQ(blast->Origin(), Vec3(0.0f));
}

TEST_F(BlastTest, AnEmptySphereStillExplodesWithAnEmptyList) {
    Step(1);
    Cast({10, 0, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"epicentre 10,0,10", "explosion r=20"}));
}

TEST_F(BlastTest, CastsDuringTheWaitOnlyMoveTheEpicentre) {
    StaticBox("A", {1, 0, 0}, Vec3(0.5f), kDebris);
    auto& explosion = Create("Explosion").AddComponent<ApplyExplosionComponent>();
    Wire(FieldOf<Vector3Event>(*blast, "_epicenterEvent"), explosion, "SetEpicenter");
    Step(1);

    Cast({0, 0, 0});
    log.clear();
    // No step has run since the first cast, so this one falls inside the 0.12 s wait: it reports
    // its epicentre and moves the origin, but raises no hit and no explosion.
    Cast({4, 0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"epicentre 4,0,0"});
    EXPECT_EQ(explosion.Epicenter(), Vec3(4, 0, 0)) << "the explosion still follows the epicentre";
    EXPECT_EQ(blast->Origin(), Vec3(4, 0, 0));

    StepPhysics(4);  // 0.08 s: still cooling
    log.clear();
    Cast({1, 0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"epicentre 1,0,0"});
    // Seven steps of 0.02 s make 0.14 s since the first cast, past the 0.12 s wait. Only 0.06 s
    // have passed since the refused cast, so this also shows that a refused cast does not restart
    // the wait.
    StepPhysics(3);
    log.clear();
    Cast({1, 0, 0});
    EXPECT_EQ(log,
              (std::vector<std::string>{"epicentre 1,0,0", "hit A by Ball", "explosion r=20 A"}));
}

TEST_F(BlastTest, TheWaitFollowsTheTimeScale) {
    Step(1);
    engine().time().timeScale = 0.5f;
    Cast({0, 0, 0});
    // Without scaling these ten steps would be 0.2 s and the wait would be over.
    StepPhysics(10);  // 0.1 s of game time
    log.clear();
    Cast({0, 0, 0});
    // With no colliders about, a refused cast logs one line and a full one logs two: the epicentre
    // and the explosion.
    EXPECT_EQ(log.size(), 1u);
    // Four more steps add 0.04 s of game time, 0.14 s in all.
    StepPhysics(4);
    log.clear();
    Cast({0, 0, 0});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(BlastTest, TheRadiusIsReadOnceWhenTheCastBegins) {
    StaticBox("Near", {1, 0, 0}, Vec3(0.2f), kDebris);
    StaticBox("Outer", {3, 0, 0}, Vec3(0.2f), kDebris);
    // Runs in the middle of the cast. Outer, 3 m away, would be reached by a radius of 5 but not
    // by 2, so both the list and the reported radius show which value was used.
    FieldOf<DoubleGoEvent>(*blast, "_onHitDetected")
        .AddListener([this](GameObject*, GameObject*) { blast->SetRadius(5.0f); });
    Step(1);
    Cast({0, 0, 0});
    EXPECT_EQ(log.back(), "explosion r=20 Near");
    EXPECT_FLOAT_EQ(blast->Radius(), 5.0f);
}

TEST_F(BlastTest, TakesAtMostTwoHundredColliders) {
    // 250 small boxes packed well inside the sphere.
    for (int i = 0; i < 250; ++i) {
        // A grid of 10 x 5 x 5 centres, 0.2 m apart. The farthest centre, (0.9, 0.4, 0.4), is
        // about 1.06 m from the origin, so all 250 boxes are in reach and only the buffer limits
        // the count.
        const Vec3 at(-0.9f + 0.2f * (i % 10), -0.4f + 0.2f * ((i / 10) % 5),
                      -0.4f + 0.2f * (i / 50));
        StaticBox("Piece" + std::to_string(i), at, Vec3(0.05f), kDebris);
    }
    Step(1);
    int hitEvents = 0;
    FieldOf<DoubleGoEvent>(*blast, "_onHitDetected")
        .AddListener([&](GameObject*, GameObject*) { ++hitEvents; });
    Cast({0, 0, 0});
    // The hits and the list stop at the same limit. Which 200 boxes are taken is left open.
    EXPECT_EQ(hitEvents, CheckSphereOverlapComponent::kMaxColliders);
    EXPECT_EQ(lastList.size(), 200u);
}

TEST_F(BlastTest, AnObjectWithTwoCollidersIsListedAndThrownTwice) {
    auto& explosion = Create("Explosion").AddComponent<ApplyExplosionComponent>();
    FieldOf<std::string>(explosion, "_applyToTag") = "Debris";
    FieldOf<ExplosionTypes>(explosion, "_explosionType") = ExplosionTypes::Custom;
    FieldOf<float>(explosion, "_power") = 50.0f;
    // Both wires are needed: the epicentre is raised first, so the explosion has its centre before
    // the list arrives.
    Wire(FieldOf<Vector3Event>(*blast, "_epicenterEvent"), explosion, "SetEpicenter");
    Wire(FieldOf<ExplosionEvent>(*blast, "_explosionEvent"), explosion, "ApplyExplosion");

    Rigidbody& twice = Body("Twice", {1, 0, 0}, kDebris, "Debris");
    // A second collider on the same object, so the query finds that object twice.
    twice.gameObject().AddComponent<SphereCollider>().SetRadius(0.25f);
    // As far from the epicentre as the other body, so distance cannot explain a difference in
    // speed.
    Rigidbody& once = Body("Once", {-1, 0, 0}, kDebris, "Debris");
    Step(1);
    Cast({0, 0, 0});

    int listedTwice = 0, listedOnce = 0;
    for (GameObject* go : lastList) {
        listedTwice += go == &twice.gameObject();
        listedOnce += go == &once.gameObject();
    }
    EXPECT_EQ(listedTwice, 2);
    EXPECT_EQ(listedOnce, 1);
    StepPhysics(1);
    EXPECT_NEAR(glm::length(twice.velocity()), 2.0f * glm::length(once.velocity()), 1e-3f);
    // Without this, two bodies at rest would pass the check above, since zero is twice zero.
    EXPECT_GT(glm::length(once.velocity()), 0.1f);
}

TEST_F(BlastTest, AHitListenerCannotStartASecondCastOverTheSameBuffer) {
    StaticBox("A", {1, 0, 0}, Vec3(0.5f), kDebris);
    StaticBox("B", {-1, 0, 0}, Vec3(0.5f), kDebris);
    bool nested = false;
    FieldOf<DoubleGoEvent>(*blast, "_onHitDetected")
        .AddListener([&](GameObject*, GameObject*) {
            // Lets only the first hit start a nested cast.
            if (nested) return;
            nested = true;
            Cast({7, 0, 0});
        });
    Step(1);
    Cast({0, 0, 0});
    // Outer epicentre, hit, nested epicentre, hit, explosion. A nested cast that went through
    // would add an explosion of its own, so the wait must already be running while the hits are
    // raised.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "epicentre 0,0,0");
    EXPECT_EQ(log[2], "epicentre 7,0,0");
    EXPECT_EQ(lastList.size(), 2u);
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](auto& l) { return l.rfind("explosion", 0) == 0; }),
        1);
}

TEST_F(BlastTest, TheFirstOriginIsTheObjectsPosition) {
    GameObject& other = Create("Other");
    other.transform().SetPosition({2, 3, 4});
    auto& b = other.AddComponent<CheckSphereOverlapComponent>();
    // Read before a frame has run or a cast has been made.
    EXPECT_EQ(b.Origin(), Vec3(2, 3, 4));
}

}  // namespace
}  // namespace tether::game
