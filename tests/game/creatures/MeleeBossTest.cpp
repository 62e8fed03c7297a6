// The melee boss and its arena: the inset arena's strict bounds; a dash on every so many
// accepted hits, with the hits refused during the wind-up and the charge left uncounted; the
// course kept while the player stands outside the arena; and a death (or switching the boss
// off) that ends its routines.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/creatures/MeleeBoss.h"
#include "tests/game/creatures/EnemyScene.h"

#include <ostream>
#include <string>
#include <vector>

namespace tether::game {
namespace {

constexpr int kGround = 12;

/// A boss with no behaviour of its own, to read the arena it took.
class ArenaBoss : public AbstractBoss {
public:
    using AbstractBoss::Arena;
    bool Inside(const Vec3& p) const { return IsWithingBounds(p); }
};

/// The melee boss, with its arena settable from the test as level data sets it.
class TestMeleeBoss : public MeleeBoss {
public:
    using AbstractBoss::Arena;
};

class BossTest : public test::EnemyScene {
protected:
    BossTest() {
        engine().project().layerNames[kGround] = "Ground";
        engine().project().navigation.walkableLayers = LayerMask::Of(kGround);
        engine().project().navigation.obstacleLayers = LayerMask::Of(test::kObstacle);
        NavMesh::Install(engine());
        Wall({0, -0.5f, 0}, {30, 1, 30}, kGround);
        // The arena: x from -10 to 10, z from -6 to 14; with the boss's 1 m body (a sphere of
        // radius 0.5) the inset arena runs from (-9, -5) to (9, 13).
        GameObject& arena = Create("BossArena");
        arena.transform().SetPosition({0, 1, 4});
        arenaBox = &arena.AddComponent<BoxCollider>();
        arenaBox->SetSize({20, 2, 20});
        arenaBox->SetIsTrigger(true);
    }

    GameObject& BossObject(Vec3 at) {
        GameObject& go = EnemyObject(at, "Boss");
        go.GetComponent<HealthComponent>()->_maxHealth = 9;
        go.GetComponent<Animator>()->_controller.parameters.push_back(
            {"isInRage", AnimatorParameterType::Bool});
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        go.AddComponent<NavMeshAgent>();
        return go;
    }
    TestMeleeBoss& Boss(Vec3 at = {0, 0, 8}, int hitsBeforeDash = 3) {
        auto& b = BossObject(at).AddComponent<TestMeleeBoss>();
        b.Arena = arenaBox;
        b._followSpeed = 3;
        b._dashSpeed = 9;
        b._healthLostBeforeDash = hitsBeforeDash;
        b._delayBeforeDash = 0.6f;
        b._dashTime = 1.2f;
        b._onStartFollow.AddListener([this] { ++follows; });
        b._onStartDash.AddListener([this] { ++dashes; });
        return b;
    }
    /// The boss at (0, 0, 10) on its course toward the player at (3, 0.55, 2).
    TestMeleeBoss& FollowingBoss() {
        TestMeleeBoss& boss = Boss({0, 0, 10});
        MovePlayer({3, 0.55f, 2});
        StartPlay();
        RunThroughNextPlanningFrame();
        return boss;
    }
    /// Three hits, then frames through the wind-up to the charge's first aim at the player.
    void RunToTheChargesFirstAim(TestMeleeBoss& boss) {
        for (int i = 0; i < 3; ++i) boss.GetComponent<HealthComponent>()->ApplyDamage(1);
        auto* agent = boss.GetComponent<NavMeshAgent>();
        while (!(agent->speed() == 9.0f && agent->hasPath())) Frame();
    }
    int FrameCount() { return engine().time().frameCount; }
    /// Runs frames up to and including the next one whose count is a multiple of 30.
    void RunThroughNextPlanningFrame() {
        do Frame();
        while (FrameCount() % 30 != 0);
    }
    void MovePlayer(Vec3 to) { player->transform().SetPosition(to); }

    BoxCollider* arenaBox = nullptr;
    int follows = 0, dashes = 0;
};

// --- The arena ---

struct BoundsCase {
    const char* name;
    Vec3 point;
    bool inside;
};
void PrintTo(const BoundsCase& c, std::ostream* out) {
    *out << c.name;
}

class ArenaBoundsTest : public BossTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ArenaBoundsTest, OnlyPointsStrictlyInsideTheInsetArenaCount) {
    auto& boss = BossObject({0, 0, 8}).AddComponent<ArenaBoss>();
    boss.Arena = arenaBox;
    Frame();
    const auto corners = boss.ArenaCorners();  // bottom-left, top-left, top-right, bottom-right
    EXPECT_TRUE(math::ApproxEqual(corners[0], Vec3(-9, 0, -5)));
    EXPECT_TRUE(math::ApproxEqual(corners[1], Vec3(-9, 2, 13)));
    EXPECT_TRUE(math::ApproxEqual(corners[2], Vec3(9, 2, 13)));
    EXPECT_TRUE(math::ApproxEqual(corners[3], Vec3(9, 0, -5)));
    EXPECT_EQ(boss.Inside(GetParam().point), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArenaBoundsTest,
    ::testing::Values(BoundsCase{"centre", {0, 0, 4}, true},
                      BoundsCase{"heightIgnored", {0, 50, 4}, true},
                      BoundsCase{"justInsideTheCorner", {-8.99f, 0, -4.99f}, true},
                      BoundsCase{"onTheLeftEdge", {-9, 0, 4}, false},
                      BoundsCase{"onTheRightEdge", {9, 0, 4}, false},
                      BoundsCase{"onTheNearEdge", {0, 0, -5}, false},
                      BoundsCase{"onTheFarEdge", {0, 0, 13}, false},
                      BoundsCase{"inTheArenaButInTheInset", {9.5f, 0, 4}, false},
                      BoundsCase{"outside", {0, 0, -8}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossTest, TheArenaIsTakenOnceBeforeTheFirstFrame) {
    auto& boss = BossObject({0, 0, 8}).AddComponent<ArenaBoss>();
    boss.Arena = arenaBox;
    Frame();
    arenaBox->transform().SetPosition({100, 1, 100});
    Frame();
    EXPECT_TRUE(boss.Inside({0, 0, 4}));
    EXPECT_FALSE(boss.Inside({100, 0, 100}));
}

// --- Dashes ---

struct DashCase {
    const char* name;
    int hitsBeforeDash;
    int hits;                     // accepted hits, each dealt while the boss is vulnerable
    std::vector<int> dashOnHits;  // the hits after which a dash was asked for
};
void PrintTo(const DashCase& c, std::ostream* out) {
    *out << c.name;
}

class DashCountTest : public BossTest, public ::testing::WithParamInterface<DashCase> {};

TEST_P(DashCountTest, ADashOnEverySetNumberOfAcceptedHits) {
    const DashCase& c = GetParam();
    TestMeleeBoss& boss = Boss({0, 0, 8}, c.hitsBeforeDash);
    auto* health = boss.GetComponent<HealthComponent>();
    health->_maxHealth = 100;
    StartPlay();
    Frame();
    std::vector<int> dashOn;
    for (int hit = 1; hit <= c.hits; ++hit) {
        ASSERT_FALSE(health->Invincible().IsLocked());
        health->ApplyDamage(1);
        ASSERT_EQ(health->CurrentHealth(), 100 - hit) << "every hit here is accepted";
        if (boss.IsInDash()) {
            dashOn.push_back(hit);
            // The wind-up and the charge, then following again.
            for (int i = 0; i < 200 && boss.IsInDash(); ++i) Frame();
            ASSERT_FALSE(boss.IsInDash());
        }
        Frame();
    }
    EXPECT_EQ(dashOn, c.dashOnHits);
    EXPECT_EQ(dashes, static_cast<int>(c.dashOnHits.size()));
}

INSTANTIATE_TEST_SUITE_P(Cases, DashCountTest,
                         ::testing::Values(DashCase{"everyThird", 3, 9, {3, 6, 9}},
                                           DashCase{"everyHit", 1, 3, {1, 2, 3}},
                                           DashCase{"never", 0, 5, {}},
                                           DashCase{"neverWhenNegative", -1, 5, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The third hit: the follow routine ends at its next pass and the wind-up starts on the next
// frame, invincible and standing in a rage; then the charge at dash speed for the dash time;
// then the boss is vulnerable again and follows. Hits meanwhile are refused and not counted.
TEST_F(BossTest, TheWindUpAndTheChargeAreInvincibleAndRefusedHitsDoNotCount) {
    TestMeleeBoss& boss = Boss();
    auto* health = boss.GetComponent<HealthComponent>();
    auto* agent = boss.GetComponent<NavMeshAgent>();
    auto* animator = boss.GetComponent<Animator>();
    StartPlay();
    RunThroughNextPlanningFrame();
    ASSERT_TRUE(agent->hasPath()) << "following the player";
    EXPECT_EQ(follows, 1);
    EXPECT_FLOAT_EQ(agent->speed(), 3.0f);

    for (int i = 0; i < 3; ++i) health->ApplyDamage(1);
    EXPECT_TRUE(boss.IsInDash());
    EXPECT_EQ(boss.HealthLostConsecutively(), 0);
    Frame();  // the follow routine sees the request and ends
    EXPECT_FALSE(boss.IsFollowingOrDashing());
    EXPECT_EQ(dashes, 0);
    Frame();  // the wind-up starts
    EXPECT_EQ(dashes, 1);
    EXPECT_TRUE(animator->GetBool("isInRage"));
    EXPECT_TRUE(health->Invincible().IsLocked());
    EXPECT_FALSE(agent->hasPath()) << "the boss stands to wind up";

    // Hits during the wind-up: refused, uncounted.
    for (int i = 0; i < 5; ++i) health->ApplyDamage(1);
    EXPECT_EQ(health->CurrentHealth(), 6);
    EXPECT_EQ(boss.HealthLostConsecutively(), 0);

    // The wind-up lasts 0.6 s (30 frames of 0.02 s); the speed turns to the dash speed after it.
    int windUpFrames = 0;
    while (agent->speed() != 9.0f && windUpFrames < 100) {
        Frame();
        ++windUpFrames;
        if (agent->speed() != 9.0f) {
            EXPECT_FALSE(agent->hasPath());
        }
    }
    EXPECT_NEAR(windUpFrames, 30, 1);

    // The charge: invincible until the dash time has run; hits refused, uncounted.
    int chargeFrames = 0;
    while (health->Invincible().IsLocked() && chargeFrames < 200) {
        health->ApplyDamage(1);
        Frame();
        ++chargeFrames;
    }
    EXPECT_NEAR(chargeFrames, 60, 1);
    EXPECT_EQ(health->CurrentHealth(), 6);
    EXPECT_EQ(boss.HealthLostConsecutively(), 0);
    EXPECT_FALSE(boss.IsInDash());

    // Following again, vulnerable: the next dash takes three more hits.
    Frame();
    EXPECT_EQ(follows, 2);
    EXPECT_FALSE(animator->GetBool("isInRage"));
    EXPECT_FLOAT_EQ(agent->speed(), 3.0f);
    health->ApplyDamage(1);
    health->ApplyDamage(1);
    EXPECT_EQ(boss.HealthLostConsecutively(), 2);
    EXPECT_FALSE(boss.IsInDash());
    health->ApplyDamage(1);
    EXPECT_TRUE(boss.IsInDash());
    EXPECT_EQ(health->CurrentHealth(), 3);
}

// --- The arena's hold on the boss's course ---

struct KeptCourseCase {
    const char* name;
    bool duringCharge;
    Vec3 outside;  // where the player goes once the boss has its course
};
void PrintTo(const KeptCourseCase& c, std::ostream* out) {
    *out << c.name;
}

class KeptCourseTest : public BossTest, public ::testing::WithParamInterface<KeptCourseCase> {};

TEST_P(KeptCourseTest, APlayerOutsideTheArenaDoesNotChangeTheBossesCourse) {
    const KeptCourseCase& c = GetParam();
    TestMeleeBoss& boss = FollowingBoss();
    auto* agent = boss.GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->hasPath());
    if (c.duringCharge) RunToTheChargesFirstAim(boss);
    const Vec3 goal = agent->destination();
    EXPECT_NEAR(goal.x, 3.0f, 0.3f);
    EXPECT_NEAR(goal.z, 2.0f, 0.3f);

    MovePlayer(c.outside);
    for (int i = 0; i < 3; ++i) {
        RunThroughNextPlanningFrame();
        EXPECT_TRUE(math::ApproxEqual(agent->destination(), goal))
            << "planning frame " << FrameCount();
        if (c.duringCharge && !boss.IsInDash()) break;
    }
    // Back in the arena: the next planning frame takes the new course.
    MovePlayer({-4, 0.55f, 4});
    for (int i = 0; i < 4 && math::ApproxEqual(agent->destination(), goal); ++i)
        RunThroughNextPlanningFrame();
    EXPECT_NEAR(agent->destination().x, -4.0f, 0.3f);
    EXPECT_NEAR(agent->destination().z, 4.0f, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptCourseTest,
    ::testing::Values(KeptCourseCase{"followingBehindTheNearSide", false, {3, 0.55f, -8}},
                      KeptCourseCase{"followingInTheInset", false, {9.5f, 0.55f, 2}},
                      KeptCourseCase{"chargingBehindTheNearSide", true, {3, 0.55f, -8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossTest, TheChargeReAimsOnlyOnPlanningFrames) {
    TestMeleeBoss& boss = FollowingBoss();
    auto* agent = boss.GetComponent<NavMeshAgent>();
    RunToTheChargesFirstAim(boss);
    ASSERT_EQ(FrameCount() % 30, 0);
    const Vec3 goal = agent->destination();

    // The player steps aside inside the arena: the charge keeps its aim until the next one.
    MovePlayer({-4, 0.55f, 4});
    for (int i = 0; i < 29; ++i) {
        Frame();
        ASSERT_TRUE(boss.IsInDash());
        EXPECT_TRUE(math::ApproxEqual(agent->destination(), goal)) << "frame " << FrameCount();
    }
    Frame();
    EXPECT_NEAR(agent->destination().x, -4.0f, 0.3f);
    EXPECT_NEAR(agent->destination().z, 4.0f, 0.3f);
}

// --- The end of the routines ---

TEST_F(BossTest, DeathStopsTheRoutinesAndTheBossStandsForGood) {
    TestMeleeBoss& boss = Boss();
    auto* health = boss.GetComponent<HealthComponent>();
    auto* agent = boss.GetComponent<NavMeshAgent>();
    health->_maxHealth = 2;
    StartPlay();
    RunThroughNextPlanningFrame();
    ASSERT_TRUE(agent->hasPath());
    ASSERT_TRUE(boss.IsFollowingOrDashing());
    health->ApplyDamage(2);
    EXPECT_FALSE(boss.IsFollowingOrDashing());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(boss.GetComponent<Animator>()->GetBool("isDead"));
    EXPECT_TRUE(roster->Enemies().empty());
    const Vec3 at = boss.transform().position();
    Frame(65);  // past two planning frames
    EXPECT_FALSE(boss.IsFollowingOrDashing());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(follows, 1);
    EXPECT_LT(glm::length(boss.transform().position() - at), 0.15f);
}

TEST_F(BossTest, SwitchedOffMidChargeTheBossLetsGoOfItsInvincibilityAndStopsCounting) {
    TestMeleeBoss& boss = Boss();
    auto* health = boss.GetComponent<HealthComponent>();
    StartPlay();
    Frame();
    for (int i = 0; i < 3; ++i) health->ApplyDamage(1);
    Frame(3);
    ASSERT_TRUE(health->Invincible().IsLocked());
    ASSERT_TRUE(boss.IsFollowingOrDashing());

    boss.SetEnabled(false);
    EXPECT_FALSE(boss.IsFollowingOrDashing());
    EXPECT_FALSE(health->Invincible().IsLocked()) << "no boss left invincible for good";
    health->ApplyDamage(1);
    EXPECT_EQ(health->CurrentHealth(), 5);
    EXPECT_EQ(boss.HealthLostConsecutively(), 0) << "a switched-off boss counts no hits";
    Frame(40);
    EXPECT_FALSE(boss.IsFollowingOrDashing());

    // Switched on again: the dash asked for before runs, and hits count again.
    boss.SetEnabled(true);
    Frame();
    EXPECT_TRUE(boss.IsFollowingOrDashing());
    EXPECT_EQ(dashes, 2);
    while (boss.IsInDash()) Frame();
    Frame();
    health->ApplyDamage(1);
    EXPECT_EQ(boss.HealthLostConsecutively(), 1);
}

}  // namespace
}  // namespace tether::game
