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
    /// Clears the scene down to a wide ground for the next case of a table.
    void EmptyGround() {
        for (GameObject* o : std::vector<GameObject*>(scene().roots())) scene().DestroyImmediate(*o);
        StaticBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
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
        EmptyGround();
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

// A body whose solid collider sits on a child object (or off its origin) is a compound of
// parts. Writing the body's pose back each step must not look like a part moving on it, or
// such a body never sleeps; a part that does move must still reshape and wake it.
TEST_F(SyncTest, PartsOfABodyLetItSleepUntilOneMoves) {
    struct Case {
        const char* name;
        /// Builds "Body", whose box collider is on the object `part`, on a body of its kind.
        std::function<void(SyncTest&)> build;
        std::function<void(SyncTest&)> act;
        bool wakes;
        const char* part = "Part";
    };
    // A unit box held above the body's origin by a child object (two levels down when
    // `nested`, the upper one "Mid"), the body turned and scaled so that world poses round.
    auto bodyWithPart = [](SyncTest& t, const std::string& name, const std::string& part, float y,
                           bool nested, float scale) {
        GameObject& body = t.Create(name);
        body.transform().SetPosition({0.1f, y, 0.2f});
        body.transform().SetRotation(glm::angleAxis(glm::radians(37.0f), Vec3(0, 1, 0)));
        body.transform().SetLocalScale(Vec3(scale));
        GameObject* holder = &body;
        if (nested) {
            holder = &t.Create("Mid", &body);
            holder->transform().SetLocalPosition({0, 0.1f, 0});
            holder->transform().SetLocalRotation(
                glm::angleAxis(glm::radians(20.0f), Vec3(0, 1, 0)));
        }
        GameObject& p = t.Create(part, holder);
        p.transform().SetLocalPosition({0, nested ? 0.15f : 0.25f, 0});
        p.AddComponent<BoxCollider>();
        body.AddComponent<Rigidbody>();
    };
    auto pile = [bodyWithPart](bool nested, float scale = 1.0f) {
        return [bodyWithPart, nested, scale](SyncTest& t) {
            bodyWithPart(t, "Base", "BasePart", 0.25f * scale, false, scale);
            bodyWithPart(t, "Body", "Part", 1.25f * scale, nested, scale);
        };
    };
    auto find = [](SyncTest& t, const char* name) {
        return &t.scene().FindByName(name)->transform();
    };
    const Case cases[] = {
        {"parts left alone", pile(false), [](SyncTest&) {}, false},
        {"part two objects below the body, left alone", pile(true), [](SyncTest&) {}, false},
        {"scaled bodies, left alone", pile(false, 0.9f), [](SyncTest&) {}, false},
        {"collider off the origin of the body's own object",
         [](SyncTest& t) {
             GameObject& body = t.Create("Body");
             body.transform().SetPosition({0.1f, 0.25f, 0.2f});
             body.transform().SetRotation(glm::angleAxis(glm::radians(37.0f), Vec3(0, 1, 0)));
             body.AddComponent<BoxCollider>().SetCenter({0, 0.25f, 0});
             body.AddComponent<Rigidbody>();
         },
         [](SyncTest&) {}, false, "Body"},
        {"part's place written again as it was", pile(true),
         [&find](SyncTest& t) {
             for (const char* name : {"Part", "Mid"}) {
                 Transform* tr = find(t, name);
                 tr->SetLocalPosition(Vec3(tr->localPosition()));
             }
         },
         false},
        {"part moved on the body", pile(false),
         [&find](SyncTest& t) {
             find(t, "Part")->SetLocalPosition({3, 0.25f, 0});
         },
         true},
        {"object between body and part moved", pile(true),
         [&find](SyncTest& t) {
             find(t, "Mid")->SetLocalPosition({0, 0.1f, -3});
         },
         true},
        {"object between body and part turned", pile(true),
         [&find](SyncTest& t) {
             Transform* mid = find(t, "Mid");
             mid->SetLocalRotation(mid->localRotation() *
                                   glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
         },
         true},
        {"the body itself moved", pile(true),
         [&find](SyncTest& t) {
             find(t, "Body")->SetPosition({6, 1.25f, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyGround();
        c.build(*this);
        Settle();
        Rigidbody& body = *scene().FindByName("Body")->GetComponent<Rigidbody>();
        const BoxCollider& box = *scene().FindByName(c.part)->GetComponent<BoxCollider>();
        const Vec3 before = box.transform().TransformPoint(box.center());
        ASSERT_EQ(HitBelow(before), c.part);
        c.act(*this);
        FixedSteps();
        EXPECT_EQ(!body.IsSleeping(), c.wakes);
        // The box where the part is now: its centre, and a point towards one of its corners
        // that lies outside the box had it kept an older turn.
        const Vec3 now = box.transform().TransformPoint(box.center());
        const Vec3 corner = box.transform().rotation() * glm::normalize(Vec3(1, 0, 1));
        EXPECT_EQ(HitBelow(now), c.part) << "the simulation's shape is not where the part is";
        EXPECT_EQ(HitBelow(now + corner * 0.55f), c.part) << "the shape did not turn with it";
        if (glm::length(now - before) > 1.0f) EXPECT_NE(HitBelow(before), c.part);
        if (c.wakes) continue;
        FixedSteps(50);
        for (Rigidbody* rb : scene().FindObjectsOfType<Rigidbody>())
            EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject().name() << " woke with nothing moved";
    }
}

}  // namespace
}  // namespace tether::test
