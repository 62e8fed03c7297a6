// What the built-in player reads of the walls: a spot inside a block is not open ground, and the
// ball's roll meets a corner its middle line just misses.
#include "app/autoplay/SceneView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tether::app::autoplay {
namespace {

constexpr int kObstacleLayer = 8;

// One block, 1.2 m square and 1 m high (a lever's), its middle at the origin.
class SceneViewTest : public test::EngineFixture {
protected:
    SceneViewTest() {
        engine().project().layerNames[kObstacleLayer] = "Obstacle";
        PhysicsWorld::Install(engine());
        Scene::Build build(scene());
        GameObject& block = Create("Block");
        block.SetLayer(kObstacleLayer);
        auto& box = block.AddComponent<BoxCollider>();
        box.SetSize({1.2f, 1.0f, 1.2f});
        box.SetCenter({0.0f, 0.5f, 0.0f});
    }
    SceneView view{engine()};
};

struct ClearCase {
    const char* name;
    Vec3 at;
    bool clear;
    friend void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }
};

class SceneViewClear : public SceneViewTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(SceneViewClear, ASpotIsOpenOnlyWithNoWallInOrAroundIt) {
    Step();
    EXPECT_EQ(view.Clear(GetParam().at, 0.45f), GetParam().clear);
}

INSTANTIATE_TEST_SUITE_P(
    Spots, SceneViewClear,
    ::testing::Values(ClearCase{"InsideTheBlock", {0.2f, 0.0f, -0.1f}, false},
                      ClearCase{"TouchingItsSide", {0.9f, 0.0f, 0.0f}, false},
                      ClearCase{"OpenGround", {2.0f, 0.0f, 0.0f}, true}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return info.param.name; });

TEST_F(SceneViewTest, TheBallsSideMeetsACornerItsMiddleLineMisses) {
    Step();
    // Rolling along +x a little beside the block: the middle line passes 0.3 m clear of its
    // near side, the ball's edge does not.
    const Vec3 from(-4.0f, 0.0f, 0.9f);
    EXPECT_FALSE(view.Cast(from, {1.0f, 0.0f, 0.0f}, 8.0f).stopped);
    const Roll roll = view.Sweep(from, {1.0f, 0.0f, 0.0f}, 8.0f);
    ASSERT_TRUE(roll.stopped);
    EXPECT_NEAR(roll.distance, 3.4f, 0.05f);
    // Far enough beside it, the whole ball passes.
    EXPECT_FALSE(view.Sweep({-4.0f, 0.0f, 1.1f}, {1.0f, 0.0f, 0.0f}, 8.0f).stopped);
}

}  // namespace
}  // namespace tether::app::autoplay
