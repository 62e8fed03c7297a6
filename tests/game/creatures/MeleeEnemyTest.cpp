// The chaser: it plans its way to the player only on frames that are multiples of 30, keeps
// to its path in between, and stops where it is when it dies.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/creatures/SimpleMeleeEnemy.h"
#include "tests/game/creatures/EnemyScene.h"

#include <string>
#include <vector>

namespace tether::game {
namespace {

constexpr int kGround = 12;

class MeleeEnemyTest : public test::EnemyScene {
protected:
    MeleeEnemyTest() {
        engine().project().layerNames[kGround] = "Ground";
        engine().project().navigation.walkableLayers = LayerMask::Of(kGround);
        engine().project().navigation.obstacleLayers = LayerMask::Of(test::kObstacle);
        NavMesh::Install(engine());
        Wall({0, -0.5f, 0}, {30, 1, 30}, kGround);
    }
    SimpleMeleeEnemy& Chaser(Vec3 at) {
        GameObject& go = EnemyObject(at, "Chaser");
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        go.AddComponent<NavMeshAgent>();
        auto& m = go.AddComponent<SimpleMeleeEnemy>();
        m._speed = 3.2f;
        return m;
    }
    int FrameCount() { return engine().time().frameCount; }
    /// Runs frames until the next one to run is `frame`.
    void RunUntilBefore(int frame) {
        while (FrameCount() + 1 < frame) Frame();
    }
};

struct PlanCase {
    const char* name;
    int phaseStartsBefore;  // the action phase begins just before this frame runs
    int firstPlan;          // the first frame on which the chaser has a path
};

class ReplanTest : public MeleeEnemyTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(ReplanTest, PlansOnlyOnFramesThatAreMultiplesOfThirty) {
    const PlanCase& c = GetParam();
    SimpleMeleeEnemy& chaser = Chaser({0, 0, 8});
    auto* agent = chaser.GetComponent<NavMeshAgent>();
    auto* animator = chaser.GetComponent<Animator>();
    RunUntilBefore(c.phaseStartsBefore);
    ASSERT_TRUE(chaser.IsEnemyActive()) << "seen before play starts";
    EXPECT_FALSE(animator->GetBool("isActive"));
    gm->OnStartActionPhase.Raise();
    EXPECT_TRUE(animator->GetBool("isActive"));

    // Active and in play, but standing until the next planning frame.
    const Vec3 start = chaser.transform().position();
    int planned = 0;
    while (planned == 0 && FrameCount() < c.firstPlan + 5) {
        Frame();
        if (agent->hasPath()) planned = FrameCount();
        if (!planned) {
            EXPECT_NEAR(glm::length(chaser.transform().position() - start), 0.0f, 1e-3f);
        }
    }
    EXPECT_EQ(planned, c.firstPlan);

    // The player moves every frame; the chaser's goal follows only on planning frames.
    std::vector<int> replans;
    Vec3 goal = agent->destination();
    for (int i = 0; i < 70; ++i) {
        player->transform().SetPosition({0.05f * i, 0.55f, 0});
        Frame();
        if (!math::ApproxEqual(agent->destination(), goal)) {
            replans.push_back(FrameCount());
            goal = agent->destination();
        }
    }
    ASSERT_FALSE(replans.empty());
    for (int f : replans) EXPECT_EQ(f % 30, 0) << f;
    EXPECT_LT(chaser.transform().position().z, start.z - 1.0f) << "it came after the player";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplanTest,
                         ::testing::Values(PlanCase{"justAfterAMultiple", 31, 60},
                                           PlanCase{"midway", 45, 60},
                                           PlanCase{"onAMultiple", 30, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeleeEnemyTest, ADeadChaserStopsWhereItIsAndLeavesTheRoster) {
    SimpleMeleeEnemy& chaser = Chaser({0, 0, 8});
    auto* agent = chaser.GetComponent<NavMeshAgent>();
    StartPlay();
    while (!agent->hasPath()) Frame();
    Frame(10);
    chaser.GetComponent<HealthComponent>()->ApplyDamage(1);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(chaser.GetComponent<Animator>()->GetBool("isDead"));
    EXPECT_TRUE(roster->Enemies().empty());
    const Vec3 at = chaser.transform().position();
    Frame(65);  // past two planning frames
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(glm::length(chaser.transform().position() - at), 0.15f);
}

}  // namespace
}  // namespace tether::game
