// Throwing the blast's list: which objects qualify, the custom push and tumble, the default
// explosion force, the layer and kinematic changes, the custom explosion's haptic, and the
// wave that throws a wide blast's far objects a frame or two after its near ones.
#include "engine/core/Log.h"
#include "engine/platform/HapticsRecorder.h"
#include "game/core/GameManager.h"
#include "game/gameplay/mechanisms/ApplyExplosionComponent.h"
#include "tests/game/mechanisms/PhysicsScene.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace tether::game {
namespace {

using test::CallOp;
using test::FieldOf;

// Throws lists of bodies with an explosion component and checks which ones fly, in which
// direction, how fast and in which frame. The fixture builds the explosion and kinematic pieces
// tagged for it; a test sets the epicentre, steps once, applies the explosion and then steps
// physics to read velocities. A throw shows in two ways: the piece moves from layer 8 to layer 9
// and stops being kinematic. The wave tests turn on rings and follow the waiting count frame by
// frame, while a table test checks the delay rule on its own without a scene.
constexpr int kDebris = 8;
constexpr int kTrash = 9;

class ExplosionTest : public test::PhysicsScene {
protected:
    // Every explosion gets an object of its own with power 10 and torque 4. The wave fields keep
    // their defaults, under which a piece 5 m away is still thrown within the call; wave tests set
    // them afterwards.
    ApplyExplosionComponent& MakeExplosion(ExplosionTypes type, Vec3 multiplier = Vec3(1.0f)) {
        auto& e = Create("Explosion").AddComponent<ApplyExplosionComponent>();
        FieldOf<std::string>(e, "_applyToTag") = "Debris";
        FieldOf<ExplosionTypes>(e, "_explosionType") = type;
        FieldOf<float>(e, "_power") = 10.0f;
        FieldOf<float>(e, "_torque") = 4.0f;
        FieldOf<Vec3>(e, "_directionMultiplier") = multiplier;
        return e;
    }
    // Pieces start kinematic, so they rest where they are put until thrown, and the switch to
    // dynamic is itself evidence of the throw.
    Rigidbody& Piece(std::string name, Vec3 at) {
        Rigidbody& rb = Body(std::move(name), at, kDebris, "Debris");
        rb.SetIsKinematic(true);
        return rb;
    }
    static void ExpectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
        EXPECT_NEAR(a.x, b.x, eps) << what;
        EXPECT_NEAR(a.y, b.y, eps) << what;
        EXPECT_NEAR(a.z, b.z, eps) << what;
    }
};

TEST_F(ExplosionTest, CustomPushDirectionTorqueLayerAndKinematic) {
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 multiplier;
        Vec3 expected;  // the push direction
    };
    // The push is the offset from the epicentre raised by one unit, normalized, weighted and
    // normalized again. For (-2, 1, 0) with weights (1, 0.6, 1): raised to (-2, 2, 0), normalized
    // to about (-0.71, 0.71, 0), weighted to (-0.71, 0.42, 0), and finally about (-0.86, 0.51, 0).
    // In the last row the raise cancels the offset, leaving a zero vector that must not be
    // normalized into garbage.
    const Case cases[] = {
        {"tilted up by one unit", {3, 0, 4}, {1, 1, 1}, glm::normalize(Vec3(3, 1, 4))},
        {"multiplier (1, 0, 1) pushes flat", {3, 0, 4}, {1, 0, 1}, glm::normalize(Vec3(3, 0, 4))},
        {"weights apply after the tilt",
         {-2, 1, 0},
         {1, 0.6f, 1},
         glm::normalize(glm::normalize(Vec3(-2, 2, 0)) * Vec3(1, 0.6f, 1))},
        {"multiplier (0, 0, 0): no push", {3, 0, 4}, {0, 0, 0}, {0, 0, 0}},
        {"one unit below the epicentre: no push", {0, -1, 0}, {1, 1, 1}, {0, 0, 0}},
    };
    const float dt = engine().time().fixedDeltaTime;
    float apart = 0.0f;  // each case far from the others' flying pieces
    for (const Case& c : cases) {
        apart += 100.0f;
        auto& explosion = MakeExplosion(ExplosionTypes::Custom, c.multiplier);
        Rigidbody& rb = Piece(c.name, c.position + Vec3(apart, 0, 0));
        // Moves with the piece, so the offset between them is still c.position.
        CallOp(explosion, "SetEpicenter", Vec3(apart, 0, 0));
        Step(1);
        CallOp(explosion, "ApplyExplosion", std::vector<GameObject*>{&rb.gameObject()}, 2.0f);

        ExpectNear(explosion._multipliedDirection, c.expected, 1e-5f, c.name);
        // Holds for the zero-push rows as well: a piece with no direction still changes layer and
        // becomes dynamic.
        EXPECT_EQ(rb.gameObject().layer(), kTrash) << c.name;
        EXPECT_FALSE(rb.isKinematic()) << c.name;
        StepPhysics(1);
        // A plain force over one step: v = F dt / m with unit mass.
        ExpectNear(rb.velocity(), c.expected * 10.0f * dt, 1e-4f, c.name);
        const Vec3 spin = rb.angularVelocity();
        // The tumble axis is up cross push, (z, 0, -x), so the piece rolls the way it flies. A
        // push along (0.6, 0, 0.8) spins about (0.8, 0, -0.6). The test compares the direction
        // alone, since the spin's size also depends on the body's inertia.
        const Vec3 torqueAxis(c.expected.z, 0.0f, -c.expected.x);
        if (math::IsApproxZero(torqueAxis)) {
            ExpectNear(spin, Vec3(0.0f), 1e-6f, c.name);
        } else {
            EXPECT_GT(glm::dot(glm::normalize(spin), glm::normalize(torqueAxis)), 0.999f) << c.name;
        }
    }
}

TEST_F(ExplosionTest, OnlyTaggedObjectsWithABodyAreThrown) {
    auto& explosion = MakeExplosion(ExplosionTypes::Custom);
    Rigidbody& untagged = Body("Untagged", {1, 0, 0}, kDebris);
    untagged.SetIsKinematic(true);
    GameObject& bodiless = StaticBox("Bodiless", {0, 0, 1}, Vec3(0.5f), kDebris);
    bodiless.SetTag("Debris");
    Rigidbody& piece = Piece("Piece", {-1, 0, 0});
    Step(1);
    // The null entry must be skipped without stopping the loop, because the piece that qualifies
    // comes after it.
    explosion.ApplyExplosion({&untagged.gameObject(), &bodiless, nullptr, &piece.gameObject()},
                             2.0f);
    EXPECT_EQ(untagged.gameObject().layer(), kDebris);
    EXPECT_TRUE(untagged.isKinematic());
    EXPECT_EQ(bodiless.layer(), kDebris);
    EXPECT_EQ(piece.gameObject().layer(), kTrash);
    // (-1, 0, 0) raised by one unit gives (-1, 1, 0).
    ExpectNear(explosion._multipliedDirection, glm::normalize(Vec3(-1, 1, 0)), 1e-5f,
               "last pushed");
}

TEST_F(ExplosionTest, DefaultExplosionPushesAwayWithinTheRadiusOnly) {
    auto& explosion = MakeExplosion(ExplosionTypes::Default);
    // Force falls off linearly to zero at the 3 m radius: at 1 m about 200 * 2/3 = 133 remains, at
    // 1.5 m about 100, and at 6 m nothing.
    FieldOf<float>(explosion, "_power") = 200.0f;
    explosion.SetEpicenter({0, 0, 0});
    Rigidbody& near = Piece("Near", {1, 0, 0});
    Rigidbody& other = Piece("Other", {0, 0, -1.5f});
    Rigidbody& beyond = Piece("Beyond", {6, 0, 0});
    Step(1);
    explosion.ApplyExplosion({&near.gameObject(), &other.gameObject(), &beyond.gameObject()}, 3.0f);
    StepPhysics(1);
    EXPECT_GT(glm::dot(near.velocity(), Vec3(1, 0, 0)), 0.1f);
    EXPECT_GT(glm::dot(other.velocity(), Vec3(0, 0, -1)), 0.1f);
    EXPECT_LT(glm::length(beyond.velocity()), 1e-4f) << "nothing beyond the radius";
    // Everything that qualifies changes layer and becomes dynamic, pushed or not.
    for (Rigidbody* rb : {&near, &other, &beyond}) {
        EXPECT_EQ(rb->gameObject().layer(), kTrash);
        EXPECT_FALSE(rb->isKinematic());
    }
}

TEST_F(ExplosionTest, DefaultExplosionLiftsWithItsModifierAndActsOverOneStep) {
    struct Case {
        float upwards;
        bool lifted;
    };
    for (Case c : {Case{0.0f, false}, Case{2.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "upward modifier " << c.upwards);
        auto& explosion = MakeExplosion(ExplosionTypes::Default);
        FieldOf<float>(explosion, "_power") = 150.0f;
        // Despite its name, this field acts as the upward modifier: 0 keeps the push level, and 2
        // tips it upwards.
        FieldOf<float>(explosion, "_horizontalImpact") = c.upwards;
        explosion.SetEpicenter({0, 0, 0});
        Rigidbody& piece = Piece("Piece", {1, 0, 0});
        Step(1);
        explosion.ApplyExplosion({&piece.gameObject()}, 3.0f);
        StepPhysics(1);
        // A force, not an impulse: 150 * (1 - 1/3) for one step on a unit mass.
        const float dt = engine().time().fixedDeltaTime;
        // Checked for both modifiers with the same number, so the lift turns the push but leaves
        // its strength alone. An impulse would give a speed near 100 instead of 100 * dt.
        EXPECT_NEAR(glm::length(piece.velocity()), 100.0f * dt, 0.05f);
        EXPECT_GT(piece.velocity().x, 0.0f);
        if (c.lifted)
            EXPECT_GT(piece.velocity().y, 0.5f * piece.velocity().x);
        else
            EXPECT_NEAR(piece.velocity().y, 0.0f, 1e-4f);
        // Removed at once, not at the end of a frame, because the next round puts its piece in the
        // same spot.
        scene().DestroyImmediate(piece.gameObject());
        scene().DestroyImmediate(explosion.gameObject());
    }
}

TEST_F(ExplosionTest, CustomExplosionPlaysOneMediumHapticEvenForAnEmptyList) {
    HapticsRecorder haptics;
    engine().SetService<Haptics>(&haptics);
    Create("Game").AddComponent<GameManager>();
    auto& custom = MakeExplosion(ExplosionTypes::Custom);
    auto& plain = MakeExplosion(ExplosionTypes::Default);
    Step(1);

    // There is nothing to throw, yet the haptic plays: it belongs to the explosion, not to the
    // pieces.
    custom.ApplyExplosion({}, 2.0f);
    EXPECT_EQ(haptics.played(), std::vector<HapticPattern>{HapticPattern::MediumImpact});
    plain.ApplyExplosion({}, 2.0f);
    EXPECT_EQ(haptics.played().size(), 1u) << "the default explosion plays nothing";
    _engine.reset();  // before the recorder goes
}

TEST_F(ExplosionTest, WithoutATrashLayerObjectsKeepTheirsAndAreStillThrown) {
    // The target layer is found by its name in the project, so clearing the name makes the lookup
    // fail while layer 9 itself still exists.
    engine().project().layerNames[kTrash].clear();
    auto& explosion = MakeExplosion(ExplosionTypes::Custom);
    Rigidbody& piece = Piece("Piece", {1, 0, 0});
    Step(1);
    LogCapture log;
    // The same piece is listed twice, so a warning given per object would be counted as 2. The
    // capture starts after the step and sees just this call.
    explosion.ApplyExplosion({&piece.gameObject(), &piece.gameObject()}, 2.0f);
    EXPECT_EQ(piece.gameObject().layer(), kDebris);
    EXPECT_FALSE(piece.isKinematic());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
TEST(BlastWave, DelayGrowsRingByRingUpToItsCap) {
    struct Case {
        float distance, ring;
        int maxDelay, expected;
    };
    // The delay is the number of whole rings in the distance, held to the cap: 1.9 m gives 1,
    // exactly 2 m gives 2, and 30 m is cut to 2. A ring of zero or less means no wave, so the
    // delay is 0. In the row with 1e30 and 1e-30 the quotient overflows float to infinity, so the
    // cap has to apply before the conversion to int.
    const Case cases[] = {
        {0.4f, 1.0f, 2, 0},  {0.999f, 1.0f, 2, 0}, {1.0f, 1.0f, 2, 1}, {1.9f, 1.0f, 2, 1},
        {2.0f, 1.0f, 2, 2},  {30.0f, 1.0f, 2, 2},  {3.0f, 0.0f, 2, 0}, {3.0f, -1.0f, 2, 0},
        {3.0f, 1.0f, 0, 0},  {1e30f, 1e-30f, 3, 3}, {0.0f, 1.0f, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlastWave::Delay(c.distance, c.ring, c.maxDelay), c.expected)
            << c.distance << " m, ring " << c.ring << ", at most " << c.maxDelay;
    }
}

TEST_F(ExplosionTest, AWaveThrowsEachPieceOnceRingByRingOutward) {
    auto& explosion = MakeExplosion(ExplosionTypes::Custom);
    FieldOf<float>(explosion, "_waveRing") = 1.0f;
    FieldOf<int>(explosion, "_waveMaxDelay") = 2;
    // This local type hides the fixture's Piece method, which is why the loop below calls
    // this->Piece.
    struct Piece {
        const char* name;
        Vec3 at;
        int frame;  // frames after the strike it flies
    };
    // In the blast's list order, not in order of distance; the last lies past the cap.
    const Piece layout[] = {
        {"Far", {0, 0, 2.5f}, 2}, {"Near", {0.5f, 0, 0}, 0}, {"Mid", {-1.5f, 0, 0}, 1},
        {"Edge", {0, 0, -1.0f}, 1}, {"Beyond", {6, 0, 0}, 2},
    };
    std::vector<Rigidbody*> bodies;
    std::vector<GameObject*> list;
    for (const Piece& p : layout) {
        bodies.push_back(&this->Piece(p.name, p.at));
        list.push_back(&bodies.back()->gameObject());
    }
    // Wave frames come from the distance to this point: 2.5 m is ring 2, 0.5 m ring 0, and 1.5 m
    // and exactly 1 m ring 1. Beyond, at 6 m, is capped at 2; it also lies outside the 3 m radius,
    // which does not limit a custom push.
    explosion.SetEpicenter({0, 0, 0});
    StepPhysics(1);
    explosion.ApplyExplosion(list, 3.0f);
    // Frame 0 is looked at before any step, so ring 0 must have flown inside ApplyExplosion
    // itself; each later ring flies during the step that ends the previous pass.
    for (int frame = 0; frame <= 3; ++frame) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const bool thrown = layout[i].frame <= frame;
            EXPECT_EQ(!bodies[i]->isKinematic(), thrown) << layout[i].name << " frame " << frame;
            EXPECT_EQ(bodies[i]->gameObject().layer(), thrown ? kTrash : kDebris)
                << layout[i].name << " frame " << frame;
        }
        StepPhysics(1);
    }
    EXPECT_EQ(explosion.WaitingCount(), 0u);
    // Two more steps leave time for a stray second push to show up in the velocities.
    StepPhysics(2);
    // Each piece got the one push it would have had at the strike, not two, not a later one.
    const float dt = engine().time().fixedDeltaTime;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Computed from the starting positions, which are also the positions at the throw because
        // waiting pieces are kinematic. Near has flown longer than Far when this is read, yet both
        // must have the speed of a single push.
        const Vec3 push = ApplyExplosionComponent::CustomPushDirection(layout[i].at, Vec3(0.0f),
                                                                       Vec3(1.0f));
        ExpectNear(bodies[i]->velocity(), push * 10.0f * dt, 1e-4f, layout[i].name);
    }
}

// The layer a piece had when it went: a thrown piece is on Trash by then.
class LastLook : public Component {
public:
    // Points at a variable of the test, which outlives the object, so the value can be read after
    // the piece is gone. It must be set before the component is destroyed, since OnDestroy writes
    // through it.
    int* layer = nullptr;

protected:
    void OnDestroy() override { *layer = gameObject().layer(); }
};

TEST_F(ExplosionTest, PiecesGoneMidWaveAreNotThrownAndLaterStrikesKeepTheirRings) {
    auto& explosion = MakeExplosion(ExplosionTypes::Custom);
    FieldOf<float>(explosion, "_waveRing") = 1.0f;
    FieldOf<int>(explosion, "_waveMaxDelay") = 2;
    Rigidbody& torn = Piece("Torn", {0, 0, 2.5f});
    Rigidbody& going = Piece("Going", {0, 0, -2.5f});
    Rigidbody& mid = Piece("Mid", {1.5f, 0, 0});
    Rigidbody& late = Piece("Late", {20.5f, 0, 0});
    Rigidbody& later = Piece("Later", {22.5f, 0, 0});
    // -1 is no layer, so a LastLook that did not run cannot pass for an untouched piece.
    int goingLayer = -1;
    going.gameObject().AddComponent<LastLook>().layer = &goingLayer;
    explosion.SetEpicenter({0, 0, 0});
    StepPhysics(1);
    explosion.ApplyExplosion({&torn.gameObject(), &going.gameObject(), &mid.gameObject()}, 3.0f);
    engine().scene().Destroy(torn.gameObject());
    StepPhysics(1);  // the torn piece is gone before its ring; the mid ring flies
    EXPECT_FALSE(mid.isKinematic());
    // Destroying a piece does not take it out of the wave. Its entry stays until its ring is due
    // and is dropped then.
    EXPECT_EQ(explosion.WaitingCount(), 2u) << "the torn piece still waits, the going one too";

    // A second strike: its near piece flies at once, its far one two frames on, and the
    // first strike's last ring keeps its frame.
    explosion.SetEpicenter({20, 0, 0});
    explosion.ApplyExplosion({&late.gameObject(), &later.gameObject()}, 3.0f);
    EXPECT_FALSE(late.isKinematic());
    // Destroy is deferred, so the piece still exists when its ring comes up; the wave has to
    // notice that it is on its way out.
    engine().scene().Destroy(going.gameObject());  // asked for in the frame it is due
    StepPhysics(1);
    EXPECT_EQ(goingLayer, kDebris) << "a piece already going is not thrown";
    EXPECT_TRUE(later.isKinematic());
    // Both ring 2 entries of the first strike have left the list, leaving Later alone.
    EXPECT_EQ(explosion.WaitingCount(), 1u);
    StepPhysics(1);
    EXPECT_FALSE(later.isKinematic());
    EXPECT_EQ(later.gameObject().layer(), kTrash);
    EXPECT_EQ(explosion.WaitingCount(), 0u);
}

TEST_F(ExplosionTest, AWaveStoppedWithItsOwnerDoesNotResumeAtTheNextStrike) {
    auto& explosion = MakeExplosion(ExplosionTypes::Custom);
    FieldOf<float>(explosion, "_waveRing") = 1.0f;
    // At 2.5 m it belongs to a later ring, so it is still waiting when the explosion is switched
    // off.
    Rigidbody& far = Piece("Far", {0, 0, 2.5f});
    Rigidbody& next = Piece("Next", {30.5f, 0, 0});
    explosion.SetEpicenter({0, 0, 0});
    StepPhysics(1);
    explosion.ApplyExplosion({&far.gameObject()}, 3.0f);
    explosion.gameObject().SetActive(false);  // its routine stops with it
    StepPhysics(3);
    explosion.gameObject().SetActive(true);
    explosion.SetEpicenter({30, 0, 0});
    // Next is 0.5 m from the new epicentre and flies in the call. The strike must also discard
    // what the stopped wave left behind, or the routine it starts would throw Far as well.
    explosion.ApplyExplosion({&next.gameObject()}, 3.0f);
    StepPhysics(3);
    EXPECT_FALSE(next.isKinematic());
    EXPECT_TRUE(far.isKinematic()) << "the old wave is not thrown frames later";
    EXPECT_EQ(explosion.WaitingCount(), 0u);
}

}  // namespace tether::game
