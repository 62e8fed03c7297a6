// Enemies noticing the player by line of sight, waking up, tracking whether they are on
// screen, and leaving the roster when they die.
#include "tests/game/creatures/EnemyScene.h"

#include <vector>

namespace tether::game {
namespace {

using test::kObstacle;
using test::PlainEnemy;

// Places enemies, walls and a player in a small physics scene and checks detection, the two
// visibility flags and the roster's bookkeeping. Detection wakes an enemy and gives it a target,
// but its updates and visibility flags wait until the action phase has begun as well. Deaths
// shrink the roster, and the last one raises the elimination event. Objects are created while the
// scene build is open; the first Frame or StartPlay closes it and starts them, so settings and
// listeners go in before that call.
struct SightCase {
    const char* name;
    bool wall;      // a wall halfway between the enemy and the player
    int wallLayer;  // the layer it stands on
    bool detected;  // after a few frames
};

class SightTest : public test::EnemyScene, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightTest, DetectionNeedsAnUnobstructedLineOnTheSightLayers) {
    const SightCase& c = GetParam();
    PlainEnemy& enemy = Plain({0, 0.55f, 6});
    // The enemy stands at z = 6 and the player at z = 0, so a wall at z = 3 that is 4 wide crosses
    // the line between them.
    if (c.wall) Wall({0, 1, 3}, {4, 2, 0.5f}, c.wallLayer);
    auto* detector = enemy.GetComponent<PlayerDetector>();
    int wired = 0;
    detector->_onDetected.AddListener([&] { ++wired; });
    Frame(5);
    EXPECT_EQ(detector->IsDetected(), c.detected);
    EXPECT_EQ(wired, c.detected ? 1 : 0);
    EXPECT_EQ(enemy.IsEnemyActive(), c.detected);
    EXPECT_EQ(enemy.TargetSeen(), c.detected ? &player->transform() : nullptr);
    // A detector that has seen the player never runs again.
    EXPECT_EQ(detector->enabled(), !c.detected);
}

// The detector's mask holds just the obstacle and player layers. A wall on layer 0 is therefore
// not hit by the sight test, and the enemy sees the player through it.
INSTANTIATE_TEST_SUITE_P(Cases, SightTest,
                         ::testing::Values(SightCase{"clear", false, kObstacle, true},
                                           SightCase{"blocked", true, kObstacle, false},
                                           SightCase{"ignoredLayer", true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class EnemyBaseTest : public test::EnemyScene {};

TEST_F(EnemyBaseTest, SightBlockedUntilTheWallGoesThenReportedOnceOnly) {
    PlainEnemy& enemy = Plain({0, 0.55f, 6});
    GameObject& wall = Wall({0, 1, 3}, {4, 2, 0.5f});
    auto* detector = enemy.GetComponent<PlayerDetector>();
    std::vector<Transform*> seen;
    detector->OnPlayerDetected.Subscribe([&](PlayerDetector& sender, const TransformEventArgs* e) {
        EXPECT_EQ(&sender, detector);
        seen.push_back(e ? e->GetTransform() : nullptr);
    });
    Frame(10);
    EXPECT_TRUE(seen.empty());
    // Deactivating the wall takes it out of the sight test, and one frame is then enough for the
    // detector to report.
    wall.SetActive(false);
    Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], &player->transform());
    // Lost and found again: still one sighting.
    wall.SetActive(true);
    Frame(3);
    wall.SetActive(false);
    Frame(3);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(EnemyBaseTest, SeenBeforePlayStartsTheEnemyBehavesOnlyOnceThePhaseBegins) {
    PlainEnemy& enemy = Plain({0, 0.55f, 4});
    Frame(5);
    EXPECT_TRUE(enemy.IsEnemyActive());
    // Before the action phase neither visibility flag is computed, even in plain view.
    EXPECT_FALSE(enemy.IsVisible());
    EXPECT_FALSE(enemy.AreAllBoundsVisible());
    EXPECT_EQ(enemy.updates, 0);
    gm->OnStartActionPhase.Raise();
    Frame(2);
    EXPECT_TRUE(enemy.GameStarted());
    EXPECT_TRUE(enemy.IsVisible());
    // One update for each frame since the phase began; the five earlier frames added none although
    // the enemy was already active.
    EXPECT_EQ(enemy.updates, 2);
}

// One enemy position with the margin that widens its footprint, and the expected results: pivot
// for IsVisible, allBounds for AreAllBoundsVisible.
struct ScreenCase {
    const char* name;
    Vec3 at;
    float margin;
    bool pivot, allBounds;
};

class ScreenTest : public test::EnemyScene, public ::testing::WithParamInterface<ScreenCase> {};

// The camera looks down from (0, 13, -8): the ground in view is about 8 m wide near z = 2.
TEST_P(ScreenTest, PivotAndWidenedFootprintAreTestedApart) {
    const ScreenCase& c = GetParam();
    PlainEnemy& enemy = Plain(c.at);
    enemy._extraValueForCameraZoom = c.margin;
    // The flags are computed only in the action phase, so a frame has to run after it starts
    // before they can be read.
    StartPlay();
    Frame();
    EXPECT_EQ(enemy.IsVisible(), c.pivot);
    EXPECT_EQ(enemy.AreAllBoundsVisible(), c.allBounds);
    // The corners lie on the ground plane, whatever the collider's height.
    for (const Vec3& corner : enemy.WidenedCorners()) EXPECT_EQ(corner.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenTest,
    ::testing::Values(ScreenCase{"centreSmallMargin", {0, 0.55f, 2}, 0.5f, true, true},
                      ScreenCase{"centreWideMargin", {0, 0.55f, 2}, 6.0f, true, false},
                      // Far up the screen, where it is wide: only the margin on z leaves it.
                      ScreenCase{"farMarginPastTheTopEdge", {0, 0.55f, 12}, 4.0f, true, false},
                      ScreenCase{"farSmallMargin", {0, 0.55f, 12}, 2.0f, true, true},
                      ScreenCase{"offToTheSide", {12, 0.55f, 2}, 0.5f, false, false},
                      ScreenCase{"behindTheCamera", {0, 0.55f, -20}, 0.5f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A point counts as on screen when x and y lie strictly between zero and the screen size and the
// depth is above zero. Points exactly on an edge, such as x = 0 or x = 1080, are out.
TEST_F(EnemyBaseTest, OnScreenTestIsStrictAtTheEdges) {
    const Vec2 size(1080, 1920);
    EXPECT_TRUE(AbstractSimpleEnemy::IsOnScreen({1, 1, 0.5f}, size));
    EXPECT_FALSE(AbstractSimpleEnemy::IsOnScreen({0, 100, 5}, size));
    EXPECT_FALSE(AbstractSimpleEnemy::IsOnScreen({1080, 100, 5}, size));
    EXPECT_FALSE(AbstractSimpleEnemy::IsOnScreen({100, 1920, 5}, size));
    EXPECT_FALSE(AbstractSimpleEnemy::IsOnScreen({100, 100, 0}, size));
}

TEST_F(EnemyBaseTest, TheLastDeathEmptiesTheRosterAndIsReportedOnce) {
    std::vector<PlainEnemy*> enemies{&Plain({-2, 0.55f, 6}, "A"), &Plain({0, 0.55f, 6}, "B"),
                                     &Plain({2, 0.55f, 6}, "C")};
    int eliminated = 0;
    roster->OnEnemiesEliminated.AddListener([&] { ++eliminated; });
    std::vector<const AbstractSimpleEnemy*> killed;
    for (PlainEnemy* e : enemies)
        e->OnEnemyKilled.Subscribe([&](AbstractSimpleEnemy& who) { killed.push_back(&who); });
    // Runs a frame first, which the healths need: damage dealt before they start is ignored.
    StartPlay();
    ASSERT_EQ(roster->Enemies().size(), 3u);

    // Each pair holds the enemy to hit and the number that should be left afterwards. B is hit
    // twice, and the second hit on a dead enemy must neither shrink the roster again nor report
    // another kill.
    const std::vector<std::pair<PlainEnemy*, std::size_t>> steps{
        {enemies[1], 2}, {enemies[1], 2}, {enemies[0], 1}, {enemies[2], 0}};
    for (auto [enemy, left] : steps) {
        enemy->GetComponent<HealthComponent>()->ApplyDamage(1);
        EXPECT_EQ(roster->Enemies().size(), left);
        EXPECT_EQ(eliminated, left == 0 ? 1 : 0);
    }
    EXPECT_EQ(killed,
              (std::vector<const AbstractSimpleEnemy*>{enemies[1], enemies[0], enemies[2]}));
    for (PlainEnemy* e : enemies) EXPECT_FALSE(e->IsEnemyActive());
    // A dead roster has nothing left to raise.
    enemies[2]->GetComponent<HealthComponent>()->ApplyDamage(5);
    EXPECT_EQ(eliminated, 1);
}

// The event belongs to the death that brings the count to zero, not to the count being zero, so a
// level without enemies does not raise it.
TEST_F(EnemyBaseTest, AnEmptyRosterNeverReportsElimination) {
    int eliminated = 0;
    roster->OnEnemiesEliminated.AddListener([&] { ++eliminated; });
    StartPlay();
    Frame(5);
    EXPECT_TRUE(roster->Enemies().empty());
    EXPECT_EQ(eliminated, 0);
}

TEST_F(EnemyBaseTest, VisibleCountSkipsEnemiesThatHaveNotSeenThePlayer) {
    PlainEnemy& seen = Plain({-1, 0.55f, 2}, "Seen");
    PlainEnemy& unseen = Plain({1, 0.55f, 2}, "Unseen");
    // The wall spans x from 0.3 to 1.7 at z = 1. The line from the second enemy at (1, 2) to the
    // player passes x = 0.5 there and is blocked; the first enemy's line passes x = -0.5 and is
    // clear.
    Wall({1, 1, 1}, {1.4f, 2, 0.3f});  // hides only the second from the player
    seen._extraValueForCameraZoom = 0.5f;
    unseen._extraValueForCameraZoom = 0.5f;
    StartPlay();
    Frame(2);
    ASSERT_TRUE(seen.IsEnemyActive());
    ASSERT_FALSE(unseen.IsEnemyActive());
    // Both enemies are fully on screen. With false only those that have seen the player count;
    // with true the unaware one is included.
    EXPECT_EQ(roster->CountVisibleEnemiesIncludingExtraBounds(false), 1);
    EXPECT_EQ(roster->CountVisibleEnemiesIncludingExtraBounds(true), 2);
}

}  // namespace
}  // namespace tether::game
