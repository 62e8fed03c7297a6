// Attack places round a standing player: a crowd bigger than the striking ring fills the ring
// and waits outside it without standing inside one another, a freed place is taken by a waiting
// chaser, and a crowd the ring holds goes for the player untouched.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/creatures/AttackPlaces.h"
#include "game/gameplay/creatures/SimpleMeleeEnemy.h"
#include "tests/game/creatures/EnemyScene.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tether::game {
namespace {

constexpr int kGround = 12;
constexpr float kChaserRadius = 0.4f;
// The player's 0.35 m and a chaser's 0.65 m reach: seven 0.4 m chasers fit on that ring.
constexpr float kStrikingRing = 1.0f;
constexpr int kRingHolds = 7;

TEST(AttackPlacesRingTest, HoldsAsManyAsFitWithoutOverlapping) {
    struct Case {
        float ring, chaser;
        int holds;
    };
    for (const Case& c : {Case{kStrikingRing, kChaserRadius, kRingHolds},
                          Case{1.8f, 0.4f, 14},   // the first waiting ring
                          Case{0.8f, 0.4f, 6},    // touching the target: six round one
                          Case{0.3f, 0.4f, 1},    // wider than the ring
                          Case{5.0f, 0.0f, 1 << 20}}) {
        const int holds = AttackPlaces::RingCapacity(c.ring, c.chaser);
        EXPECT_EQ(holds, c.holds) << c.ring << " / " << c.chaser;
        // Neighbours at the capacity's spacing do not overlap.
        if (c.chaser > 0.0f && holds > 1) {
            const float apart = 2.0f * c.ring * std::sin(std::numbers::pi_v<float> / holds);
            EXPECT_GE(apart, 2.0f * c.chaser - 1e-5f) << c.ring;
        }
    }
}

class AttackPlacesTest : public test::EnemyScene {
protected:
    AttackPlacesTest() {
        engine().project().layerNames[kGround] = "Ground";
        engine().project().navigation.walkableLayers = LayerMask::Of(kGround);
        engine().project().navigation.obstacleLayers = LayerMask::Of(test::kObstacle);
        NavMesh::Install(engine());
        Wall({0, -0.5f, 0}, {40, 1, 40}, kGround);
    }
    /// `count` chasers in rows in front of the player, all in its sight.
    void Crowd(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject& go = EnemyObject(
                {-4.5f + 1.0f * static_cast<float>(i % 10), 0, 6.0f + 1.2f * (i / 10)}, "Chaser");
            go.AddComponent<Rigidbody>().SetIsKinematic(true);
            go.AddComponent<NavMeshAgent>().SetRadius(kChaserRadius);
            auto& m = go.AddComponent<SimpleMeleeEnemy>();
            m._speed = 3.2f;
            chasers.push_back(&m);
        }
    }
    std::vector<SimpleMeleeEnemy*> Living() const {
        std::vector<SimpleMeleeEnemy*> out;
        for (SimpleMeleeEnemy* c : chasers)
            if (c->IsEnemyActive()) out.push_back(c);
        return out;
    }
    static float Apart(const Vec3& a, const Vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    /// Living chasers whose centre is within striking reach of the player's.
    std::vector<SimpleMeleeEnemy*> Striking() const {
        std::vector<SimpleMeleeEnemy*> out;
        const Vec3 p = player->transform().position();
        for (SimpleMeleeEnemy* c : Living())
            if (Apart(c->transform().position(), p) <= kStrikingRing + 0.1f) out.push_back(c);
        return out;
    }
    /// The closest two living chasers come to each other.
    float Closest() const {
        float closest = 1e9f;
        const auto living = Living();
        for (std::size_t i = 0; i < living.size(); ++i)
            for (std::size_t j = i + 1; j < living.size(); ++j)
                closest = std::min(closest, Apart(living[i]->transform().position(),
                                                  living[j]->transform().position()));
        return closest;
    }
    AttackPlaces* Places() const { return player->GetComponent<AttackPlaces>(); }

    std::vector<SimpleMeleeEnemy*> chasers;
};

TEST_F(AttackPlacesTest, ACrowdFillsTheStrikingRingAndWaitsOutsideIt) {
    Crowd(24);
    StartPlay();
    Frame(60 * 6);  // long enough for the back row to walk round to its place
    ASSERT_NE(Places(), nullptr);
    EXPECT_EQ(Places()->Capacity(), kRingHolds);
    EXPECT_EQ(Places()->Wanting(), 24);
    EXPECT_EQ(Striking().size(), static_cast<std::size_t>(kRingHolds)) << "the ring is full";
    // Over the next seconds the ring stays full and nobody stands inside anyone else.
    float closest = 1e9f;
    int framesNotFull = 0;
    for (int f = 0; f < 120; ++f) {
        Frame();
        framesNotFull += Striking().size() == static_cast<std::size_t>(kRingHolds) ? 0 : 1;
        closest = std::min(closest, Closest());
    }
    EXPECT_EQ(framesNotFull, 0);
    EXPECT_GT(closest, 1.5f * kChaserRadius) << "chasers overlap by at most a quarter";
    const Vec3 p = player->transform().position();
    for (SimpleMeleeEnemy* c : Living()) {
        EXPECT_LT(Apart(c->transform().position(), p), 6.0f) << "everyone came close";
    }
}

TEST_F(AttackPlacesTest, AFreedPlaceIsTakenByAWaitingChaser) {
    Crowd(12);
    StartPlay();
    Frame(60 * 5);
    auto striking = Striking();
    ASSERT_EQ(striking.size(), static_cast<std::size_t>(kRingHolds));
    for (int i = 0; i < 2; ++i) striking[i]->GetComponent<HealthComponent>()->ApplyDamage(1);
    EXPECT_EQ(Striking().size(), static_cast<std::size_t>(kRingHolds - 2));
    EXPECT_EQ(Places()->Wanting(), 10);
    Frame(60 * 2);  // the next plan, and the walk in from the waiting ring
    EXPECT_EQ(Striking().size(), static_cast<std::size_t>(kRingHolds));
}

TEST_F(AttackPlacesTest, ACrowdTheRingHoldsAllGoForThePlayer) {
    Crowd(kRingHolds);
    StartPlay();
    Frame(60 * 4);
    const Transform& target = player->transform();
    for (SimpleMeleeEnemy* c : chasers) {
        EXPECT_FALSE(Places()->WaitingPlace(c->transform()).has_value());
        EXPECT_LT(Apart(c->GetComponent<NavMeshAgent>()->destination(), target.position()), 0.3f);
    }
}

}  // namespace
}  // namespace tether::game
