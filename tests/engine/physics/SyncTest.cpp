// The world brings the simulation up to date only with what changed since the last step; each
// case moves something the way game code does and checks the simulation saw it at once.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <functional>

namespace tether::test {
namespace {

class SyncTest : public PhysicsFixture {
public:
    // The table's cases build their scenes through these.
    using EngineFixture::Create;
    using EngineFixture::scene;
    using PhysicsFixture::Ball;

    /// What a ray straight down through `at` hits first, by name ("" for nothing).
    std::string HitBelow(const Vec3& at) {
        RaycastHit hit;
        if (!Physics::Raycast(engine(), at + Vec3(0, 20, 0), {0, -1, 0}, hit, Physics::kInfinity,
                              LayerMask::Everything(), QueryTriggers::Collide))
            return "";
        return hit.collider->gameObject().name();
    }
    GameObject& Box(const std::string& name, const Vec3& position, GameObject* parent = nullptr) {
        GameObject& o = Create(name, parent);
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>();
        return o;
    }
    /// Steps until every dynamic body has gone to sleep.
    void Settle() {
        for (int i = 0; i < 600; ++i) {
            FixedSteps();
            bool asleep = true;
            for (Rigidbody* rb : scene().FindObjectsOfType<Rigidbody>())
                asleep = asleep && (rb->isKinematic() || rb->IsSleeping());
            if (asleep) return;
        }
        FAIL() << "the scene never went to sleep";
    }
};

TEST_F(SyncTest, WhatGameCodeMovesIsWhereTheSimulationFindsIt) {
    struct Case {
        const char* name;
        /// Builds the scene around "Moved" (a unit box), after which the scene settles.
        std::function<void(SyncTest&)> build;
        /// Moves it as game code (or another body) does.
        std::function<void(SyncTest&, GameObject& moved)> act;
        int steps;
        /// Where it was before the move: the ray there must no longer find it.
        Vec3 before;
    };
    auto find = [](SyncTest& t, const char* name) { return t.scene().FindByName(name); };
    const Case cases[] = {
        {"kinematic body moved by its transform",
         [](SyncTest& t) {
             t.Box("Moved", {0, 1, 0}).AddComponent<Rigidbody>().SetIsKinematic(true);
         },
         [](SyncTest&, GameObject& m) {
             m.transform().SetPosition({4, 1, 0});
         },
         1,
         {0, 1, 0}},
        {"sleeping body teleported",
         [](SyncTest& t) {
             t.Box("Moved", {0, 0.5f, 0}).AddComponent<Rigidbody>();
         },
         [](SyncTest&, GameObject& m) {
             m.transform().SetPosition({4, 0.5f, 0});
         },
         1,
         {0, 0.5f, 0}},
        {"sleeping body whose parent moves",
         [](SyncTest& t) {
             GameObject& holder = t.Create("Holder");
             t.Box("Moved", {0, 0.5f, 0}, &holder).AddComponent<Rigidbody>();
         },
         [&find](SyncTest& t, GameObject&) {
             find(t, "Holder")->transform().SetPosition({4, 0, 0});
         },
         1,
         {0, 0.5f, 0}},
        {"kinematic body whose grandparent moves",
         [](SyncTest& t) {
             GameObject& top = t.Create("Top");
             GameObject& mid = t.Create("Mid", &top);
             t.Box("Moved", {0, 1, 0}, &mid).AddComponent<Rigidbody>().SetIsKinematic(true);
         },
         [&find](SyncTest& t, GameObject&) {
             find(t, "Top")->transform().SetPosition({4, 0, 0});
         },
         1,
         {0, 1, 0}},
        {"static collider re-parented under a moved object",
         [](SyncTest& t) {
             t.Create("Shelf").transform().SetPosition({4, 0, 0});
             t.Box("Moved", {0, 1, 0});
         },
         [&find](SyncTest& t, GameObject& m) {
             m.transform().SetParent(&find(t, "Shelf")->transform(), false);
             m.transform().SetLocalPosition({0, 1, 0});
         },
         1,
         {0, 1, 0}},
        {"child collider of a kinematic body moved on the body",
         [](SyncTest& t) {
             GameObject& body = t.Box("Body", {-3, 0.5f, 0});
             body.AddComponent<Rigidbody>().SetIsKinematic(true);
             t.Box("Moved", {-2, 0.5f, 0}, &body);
         },
         [](SyncTest&, GameObject& m) {
             m.transform().SetLocalPosition({7, 0, 0});
         },
         1,
         {-2, 0.5f, 0}},
        {"trigger riding on a sleeping body whose parent moves",
         [](SyncTest& t) {
             GameObject& holder = t.Create("Holder");
             GameObject& body = t.Box("Body", {-3, 0.5f, 0}, &holder);
             body.AddComponent<Rigidbody>();
             t.Box("Moved", {-3, 3, 0}, &body).GetComponent<BoxCollider>()->SetIsTrigger(true);
         },
         [&find](SyncTest& t, GameObject&) {
             find(t, "Holder")->transform().SetPosition({7, 0, 0});
         },
         1,
         {-3, 3, 0}},
        {"sleeping body woken by a hit",
         [](SyncTest& t) {
             t.Box("Moved", {0, 0.5f, 0}).AddComponent<Rigidbody>();
         },
         [](SyncTest& t, GameObject&) {
             GameObject& ball = t.Ball("Ball", {-3, 0.5f, 0}, 0.3f);
             auto& rb = *ball.GetComponent<Rigidbody>();
             rb.SetMass(5);
             rb.SetUseGravity(false);
             rb.SetVelocity({8, 0, 0});
         },
         40,
         {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* o : std::vector<GameObject*>(scene().roots()))
            scene().DestroyImmediate(*o);
        StaticBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
        c.build(*this);
        Settle();
        GameObject& moved = *scene().FindByName("Moved");
        ASSERT_EQ(HitBelow(c.before), "Moved");
        c.act(*this, moved);
        FixedSteps(c.steps);
        const Vec3 now = moved.transform().position();
        EXPECT_GT(glm::length(now - c.before), 1.0f) << "it did not move";
        EXPECT_EQ(HitBelow(now), "Moved");
        EXPECT_NE(HitBelow(c.before), "Moved");
    }
}

}  // namespace
}  // namespace tether::test
