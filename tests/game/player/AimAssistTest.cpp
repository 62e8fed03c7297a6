// The aim assist bends a throw toward the best aligned enemy that a straight shot would hit.
#include "game/gameplay/player/ToEnemiesDirectionAdjuster.h"
#include "tests/game/creatures/EnemyScene.h"

#include <string>
#include <vector>

namespace tether::game {
namespace {

struct AimCase {
    const char* name;
    std::vector<Vec3> enemies;  // in roster order
    bool wallBeforeSecond;      // a wall between the ball and the second enemy
    float threshold;
    Vec3 expected;
    int chosen;  // index of the enemy chosen, -1 for none
};

class AimAssistTest : public game::test::EnemyScene,
                      public ::testing::WithParamInterface<AimCase> {};

// The ball at the origin throws along +x; reach 10 m.
TEST_P(AimAssistTest, BendsTowardTheBestAlignedReachableEnemy) {
    const AimCase& c = GetParam();
    player->transform().SetPosition({-30, 0.55f, -30});  // out of every line of fire
    std::vector<Transform*> placed;
    for (std::size_t i = 0; i < c.enemies.size(); ++i)
        placed.push_back(&Plain(c.enemies[i], "Enemy" + std::to_string(i)).transform());
    if (c.wallBeforeSecond) Wall({3.9f, 0, -1}, {0.5f, 3, 1.5f});
    GameObject& ball = Create("Ball");
    auto& aim = ball.AddComponent<ToEnemiesDirectionAdjuster>();
    aim._threshold = c.threshold;
    aim._maxDistance = 10.0f;
    aim._obstaclesAndEnemyLayers = LayerMask{(1 << test::kObstacle) | (1 << test::kEnemy)};
    Frame();

    const Vec3 got = aim.Adjust({1, 0, 0});
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-3f);
    EXPECT_EQ(aim.ClosestEnemy(), c.chosen < 0 ? nullptr : placed[c.chosen]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AimAssistTest,
    ::testing::Values(
        AimCase{"bestAlignedWins", {{5, 0, 5}, {8, 0, -2}}, false, 0.5f, {0.970f, 0, -0.243f}, 1},
        AimCase{"wallHidesTheBest", {{5, 0, 5}, {8, 0, -2}}, true, 0.5f, {0.707f, 0, 0.707f}, 0},
        AimCase{"outOfReach", {{12, 0, 0}}, false, 0.5f, {1, 0, 0}, -1},
        AimCase{"exactlyAtReach", {{10, 0, 0}}, false, 0.5f, {1, 0, 0}, 0},
        AimCase{"aboveTheBallKeepsItsHeight", {{3, 4, 0}}, false, 0.5f, {0.6f, 0.8f, 0}, 0},
        // 8 m away over the ground but 10.3 m in a straight line: out of reach.
        AimCase{"raisedBeyondReach", {{8, 6.5f, 0}}, false, 0.5f, {1, 0, 0}, -1},
        AimCase{"belowThreshold", {{3, 4, 0}}, false, 0.7f, {1, 0, 0}, -1},
        AimCase{"rightAngleNeverTurns", {{0, 0, 5}}, false, -1.0f, {1, 0, 0}, -1},
        // The far one's ray meets the near one first: an enemy all the same, so it counts,
        // and the near one is only as well aligned, not better.
        AimCase{"enemyInTheLineOfFire", {{7, 0, 0}, {3, 0, 0}}, false, 0.5f, {1, 0, 0}, 0},
        AimCase{"noEnemies", {}, false, 0.5f, {1, 0, 0}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tether::game
