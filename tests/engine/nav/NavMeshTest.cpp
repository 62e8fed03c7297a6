// Paths over a built mesh: open ground, round a wall, behind a gate, off the mesh; tiles
// rebuilt where the geometry changes; obstacles that move.
#include "tests/engine/nav/NavFixture.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tether::test {
namespace {

struct PathCase {
    const char* name;
    Vec3 from, to;
    bool complete;
    NavMeshPathStatus status;
};

TEST_F(NavTest, PathCasesOnTheTestLevel) {
    BuildLevel(*engine);
    BuildGate(*engine);
    const PathCase cases[] = {
        {"straight on open ground", {-6, 0, -6}, {6, 0, -6}, true, NavMeshPathStatus::PathComplete},
        {"round the wall", {-6, 0, -3}, {-6, 0, 3}, true, NavMeshPathStatus::PathComplete},
        {"behind the closed gate", {-7, 0, 2}, {-7, 0, 8}, false, NavMeshPathStatus::PathPartial},
        {"target off the mesh", {-6, 0, -6}, {40, 0, 0}, false, NavMeshPathStatus::PathInvalid},
        {"start off the mesh", {40, 0, 0}, {-6, 0, -6}, false, NavMeshPathStatus::PathInvalid},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshPath path;
        EXPECT_EQ(nav.CalculatePath(c.from, c.to, path), c.complete);
        EXPECT_EQ(path.status(), c.status);
        if (c.complete) {
            ASSERT_GE(path.corners().size(), 2u);
            EXPECT_LT(Flat(path.corners().front(), c.from), 0.01f);
            EXPECT_LT(Flat(path.corners().back(), c.to), 0.01f);
            EXPECT_NEAR(path.corners().back().y, 0.0f, 0.05f);
        }
    }
}

TEST_F(NavTest, PathsGoStraightOverOpenGroundAndRoundWalls) {
    BuildLevel(*engine);
    NavMeshPath straight, round;
    ASSERT_TRUE(nav.CalculatePath({-6, 0, -6}, {6, 0, -6}, straight));
    EXPECT_EQ(straight.corners().size(), 2u);
    EXPECT_NEAR(PathLength(straight), 12.0f, 0.05f);

    ASSERT_TRUE(nav.CalculatePath({-6, 0, -3}, {-6, 0, 3}, round));
    // Round the wall's east end at x = 6, a walker's radius clear of it.
    EXPECT_GT(PathLength(round), 2 * 12.0f);
    bool passedEnd = false;
    for (const Vec3& c : round.corners()) passedEnd |= c.x > 6.0f + 0.25f;
    EXPECT_TRUE(passedEnd);
    for (std::size_t i = 1; i < round.corners().size(); ++i) {
        const Vec3 a = round.corners()[i - 1], b = round.corners()[i];
        // No leg crosses z = 0 west of the wall's end.
        if ((a.z < 0) != (b.z < 0)) {
            const float x = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
            EXPECT_GT(x, 6.0f + 0.25f) << "leg " << i << " crosses the wall";
        }
    }
}

TEST_F(NavTest, ClosedGateBlocksUntilItsObstacleIsDisabledOrDestroyed) {
    BuildLevel(*engine);
    NavMeshObstacle& gate = BuildGate(*engine);
    NavMeshPath path;
    const Vec3 outside{-7, 0, 2}, inside{-7, 0, 8};
    EXPECT_FALSE(nav.CalculatePath(outside, inside, path));
    EXPECT_TRUE(gate.isCarving());

    gate.SetEnabled(false);
    EXPECT_FALSE(gate.isCarving());
    EXPECT_TRUE(nav.CalculatePath(outside, inside, path));
    EXPECT_LT(PathLength(path), 6.5f);  // through the doorway, not round anything

    gate.SetEnabled(true);
    EXPECT_FALSE(nav.CalculatePath(outside, inside, path));
    engine->scene().Destroy(gate.gameObject());
    Steps(*engine, 1);
    EXPECT_TRUE(nav.CalculatePath(outside, inside, path));
}

TEST_F(NavTest, AGateThatSinksOutOfTheWayStopsCarving) {
    BuildLevel(*engine);
    NavMeshObstacle& gate = BuildGate(*engine);
    NavMeshPath path;
    const Vec3 outside{-7, 0, 2}, inside{-7, 0, 8};
    ASSERT_FALSE(nav.CalculatePath(outside, inside, path));
    // Halfway down it still stands higher than a step.
    gate.transform().SetPosition({-7, 0.2f, 5});
    EXPECT_FALSE(nav.CalculatePath(outside, inside, path));
    // Sunk to its top at the floor, as the shipped gate opens.
    gate.transform().SetPosition({-7, -1, 5});
    EXPECT_TRUE(nav.CalculatePath(outside, inside, path));
    gate.transform().SetPosition({-7, 1, 5});
    EXPECT_FALSE(nav.CalculatePath(outside, inside, path));
}

TEST_F(NavTest, ObstaclesCarveTheirFootprintTurnedWithTheirObject) {
    StaticBox(*engine, "Ground", kGroundLayer, {0, -0.5f, 0}, {20, 1, 20});
    // A long bar turned 90 degrees lies along z; a cylinder stands apart.
    GameObject& bar = engine->scene().CreateObject("Bar");
    bar.transform().SetPosition({0, 0.5f, 0});
    bar.transform().SetEulerAngles({0, 90, 0});
    bar.AddComponent<NavMeshObstacle>().SetSize({8, 1, 0.5f});
    GameObject& post = engine->scene().CreateObject("Post");
    post.transform().SetPosition({-6, 1, -6});
    post.AddComponent<NavMeshObstacle>().SetShape(NavMeshObstacleShape::Cylinder);
    Vec3 onMesh;
    auto blocked = [&](Vec3 p) { return !nav.SamplePosition(p, 0.05f, onMesh); };
    EXPECT_TRUE(blocked({0, 0, 3}));
    EXPECT_FALSE(blocked({3, 0, 0}));
    // The post: radius 0.5, and a walker's radius round it.
    EXPECT_TRUE(blocked({-6, 0, -6}));
    EXPECT_TRUE(blocked({-6, 0, -5.3f}));
    EXPECT_FALSE(blocked({-6, 0, -4.9f}));
    // Turned off the axes it carves at least its whole footprint.
    bar.transform().SetEulerAngles({0, 45, 0});
    EXPECT_TRUE(blocked({-2.5f, 0, 2.5f}));
    EXPECT_TRUE(blocked({2.5f, 0, -2.5f}));
    EXPECT_FALSE(blocked({0, 0, 4.5f}));
}

TEST_F(NavTest, AChangeOfGeometryRebuildsOnlyTheTilesItTouches) {
    BuildLevel(*engine);
    nav.Update();
    const int tiles = nav.TileCount();
    ASSERT_GT(tiles, 4);
    const auto before = nav.TileBuilds();
    // A crate appears in the middle of one tile.
    const float tile = nav.settings().tileSize * nav.settings().cellSize;
    StaticBox(*engine, "Crate", kObstacleLayer, {tile * 0.5f, 0.5f, -tile * 0.5f}, {1, 1, 1});
    NavMeshPath path;
    nav.CalculatePath({-6, 0, -6}, {6, 0, -6}, path);
    const auto rebuilt = nav.TileBuilds() - before;
    EXPECT_GE(rebuilt, 1u);
    EXPECT_LE(rebuilt, 4u);
    EXPECT_LT(rebuilt, static_cast<std::uint64_t>(tiles));
    Vec3 onMesh;
    EXPECT_FALSE(nav.SamplePosition({tile * 0.5f, 0, -tile * 0.5f}, 0.05f, onMesh));

    // Taking it away gives the floor back.
    engine->scene().Destroy(*engine->scene().FindByName("Crate"));
    Steps(*engine, 1);
    EXPECT_TRUE(nav.SamplePosition({tile * 0.5f, 0, -tile * 0.5f}, 0.05f, onMesh));
}

TEST_F(NavTest, AnObstacleChangeIsBuiltATileAStepButAQueryFindsItWhole) {
    StaticBox(*engine, "Ground", kGroundLayer, {0, -0.5f, 0}, {20, 1, 20});
    MakeAgent(*engine, "Walker", {0, 0, 6});
    // A bar across every tile of the ground.
    GameObject& bar = engine->scene().CreateObject("Bar");
    bar.transform().SetPosition({0, 0.5f, -3});
    auto& obstacle = bar.AddComponent<NavMeshObstacle>();
    obstacle.SetSize({18, 1, 0.5f});
    nav.Update();
    const float xs[] = {-8, 0, 8};
    Vec3 onMesh;
    for (float x : xs) ASSERT_FALSE(nav.SamplePosition({x, 0, -3}, 0.05f, onMesh));

    // Lifted: the crowd's steps rebuild one of its tiles each.
    const auto before = nav.TileBuilds();
    obstacle.SetEnabled(false);
    Steps(*engine, 1);
    EXPECT_EQ(nav.TileBuilds() - before, 1u);
    Steps(*engine, 1);
    EXPECT_EQ(nav.TileBuilds() - before, 2u);
    // A query meanwhile sees every tile the bar touched already given back.
    for (float x : xs) EXPECT_TRUE(nav.SamplePosition({x, 0, -3}, 0.05f, onMesh)) << x;
    EXPECT_GE(nav.TileBuilds() - before, 3u);
}

// More obstacles than carve at once: the ones past the table's size say so once each and
// carve nothing, those already carving keep their holes, and a waiting one carves as soon as
// a carving one is gone.
TEST_F(NavTest, ObstaclesPastTheTablesSizeWaitForAPlaceAndSaySoOnce) {
    StaticBox(*engine, "Ground", kGroundLayer, {0, -0.5f, 0}, {40, 1, 40});
    int warnings = 0;
    const int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning && text.find("cannot carve") != std::string_view::npos)
            ++warnings;
    });
    // A grid of small posts, 1.2 m apart, a few more than the table holds.
    constexpr int kSide = 17;  // 289 posts
    std::vector<NavMeshObstacle*> posts;
    for (int i = 0; i < kSide * kSide; ++i) {
        GameObject& post = engine->scene().CreateObject("Post" + std::to_string(i));
        post.transform().SetPosition({-9.6f + 1.2f * (i % kSide), 0.5f, -9.6f + 1.2f * (i / kSide)});
        auto& o = post.AddComponent<NavMeshObstacle>();
        o.SetSize({0.2f, 1, 0.2f});
        posts.push_back(&o);
    }
    nav.Update();
    nav.Update();
    const auto carving = [&] {
        return std::count_if(posts.begin(), posts.end(),
                             [](const NavMeshObstacle* o) { return o->isCarving(); });
    };
    ASSERT_EQ(carving(), 256);
    EXPECT_EQ(warnings, kSide * kSide - 256);
    const auto waiting = std::find_if(posts.begin(), posts.end(),
                                      [](const NavMeshObstacle* o) { return !o->isCarving(); });
    ASSERT_NE(waiting, posts.end());
    Vec3 onMesh;
    EXPECT_TRUE(nav.SamplePosition((*waiting)->transform().position() - Vec3(0, 0.5f, 0), 0.05f,
                                   onMesh));
    EXPECT_FALSE(nav.SamplePosition(posts.front()->transform().position() - Vec3(0, 0.5f, 0),
                                    0.05f, onMesh));

    NavMeshObstacle* freed = posts.front();
    freed->SetEnabled(false);
    nav.Update();
    nav.Update();
    EXPECT_TRUE((*waiting)->isCarving());
    EXPECT_EQ(carving(), 256);
    EXPECT_FALSE(nav.SamplePosition((*waiting)->transform().position() - Vec3(0, 0.5f, 0), 0.05f,
                                    onMesh));
    EXPECT_EQ(warnings, kSide * kSide - 256);
    Log::RemoveSink(sink);
}

TEST_F(NavTest, OnlyStaticSolidCollidersOfTheNamedLayersMakeTheMesh) {
    StaticBox(*engine, "Ground", kGroundLayer, {0, -0.5f, 0}, {20, 1, 20});
    // None of these block: a trigger, a moving body, an object on another layer.
    StaticBox(*engine, "Trigger", kObstacleLayer, {-4, 0.5f, 0}, {1, 1, 1})
        .GetComponent<BoxCollider>()
        ->SetIsTrigger(true);
    StaticBox(*engine, "Body", kObstacleLayer, {0, 0.5f, 0}, {1, 1, 1})
        .AddComponent<Rigidbody>()
        .SetIsKinematic(true);
    StaticBox(*engine, "Enemy", kEnemyLayer, {4, 0.5f, 0}, {1, 1, 1});
    StaticBox(*engine, "Rock", kObstacleLayer, {0, 0.5f, 5}, {1, 1, 1});
    Vec3 onMesh;
    for (float x : {-4.0f, 0.0f, 4.0f}) EXPECT_TRUE(nav.SamplePosition({x, 0, 0}, 0.05f, onMesh));
    EXPECT_FALSE(nav.SamplePosition({0, 0, 5}, 0.05f, onMesh));
    // Walls keep walkers a radius away; open ground reaches the ground's edge minus it too.
    EXPECT_FALSE(nav.SamplePosition({0, 0, 5.0f - 0.5f - 0.2f}, 0.05f, onMesh));
    EXPECT_TRUE(nav.SamplePosition({0, 0, 5.0f - 0.5f - 0.5f}, 0.05f, onMesh));
}

TEST_F(NavTest, WithoutWalkableGroundThereIsNoMeshAndNoPath) {
    StaticBox(*engine, "Rock", kObstacleLayer, {0, 0.5f, 0}, {10, 1, 10});
    NavMeshPath path;
    EXPECT_FALSE(nav.CalculatePath({0, 1, 0}, {1, 1, 1}, path));
    EXPECT_EQ(nav.TileCount(), 0);
}

TEST_F(NavTest, DebugLayerDrawsTheMesh) {
    BuildLevel(*engine);
    engine->debugDraw().SetEnabled(true);
    nav.Render(*engine);
    EXPECT_GT(engine->debugDraw().lines().size(), 20u);
    for (const auto& l : engine->debugDraw().lines()) {
        EXPECT_NEAR(l.from.y, 0.04f, 0.06f);
        EXPECT_LE(std::abs(l.from.x), 10.0f);
    }
}

}  // namespace
}  // namespace tether::test
