// The leash reels a player stopped short of the ball by a wall or low rubble in beside the
// ball, on its open side nearest to the player; with a clear way it leaves the player be.
#include "game/gameplay/player/ReelToBall.h"
#include "tests/game/mechanisms/PhysicsScene.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>
#include <vector>

namespace tether::game {
namespace {

class ReelToBallTest : public test::PhysicsScene {
protected:
    ReelToBallTest() {
        ball = &Create("Ball");
        ball->transform().SetPosition({0, 0.5f, 0});
        player = &Body("Player", {-3, 0.55f, 0});
        player->SetUseGravity(false);
        reel = &player->gameObject().AddComponent<ReelToBall>();
        reel->_ball = &ball->transform();
        reel->_obstacleLayers = LayerMask::Everything();
        StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    }
    Vec3 ReelFrom(const Vec3& at) {
        player->transform().SetPosition(at);
        player->SetVelocity({4, 0, 0});
        StepPhysics();
        player->transform().SetPosition(at);
        reel->ReelIn();
        return player->transform().position();
    }

    GameObject* ball = nullptr;
    Rigidbody* player = nullptr;
    ReelToBall* reel = nullptr;
};

TEST_F(ReelToBallTest, AWallOrRubbleInTheWayReelsThePlayerInBesideTheBall) {
    struct Case {
        const char* name;
        std::vector<std::pair<Vec3, Vec3>> boxes;  // centre, size
        std::optional<Vec3> landing;               // nothing: the player stays
    };
    const Case cases[] = {
        {"a clear way", {}, std::nullopt},
        // Spots on a ring of 1.6 m in sixteenths; the one straight toward the player is taken
        // by the box itself, so the next one round, clear of it.
        {"a wall between", {{{-1.5f, 1, 0}, {0.5f, 2, 6}}}, Vec3(-0.6123f, 0.55f, 1.4782f)},
        {"low rubble between",
         {{{-1.5f, 0.15f, 0}, {0.5f, 0.3f, 0.5f}}},
         Vec3(-1.4782f, 0.55f, 0.6123f)},
        {"off to one side, a shoulder's width",
         {{{-1.5f, 1, 0.55f}, {0.5f, 2, 0.5f}}},
         Vec3(-1.4782f, 0.55f, -0.6123f)},
        {"a wall past the ball", {{{1.5f, 1, 0}, {0.5f, 2, 6}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<GameObject*> made;
        for (const auto& [at, size] : c.boxes) made.push_back(&StaticBox("Wall", at, size));
        StepPhysics();
        const Vec3 start(-3, 0.55f, 0);
        const std::optional<Vec3> expected = c.landing;
        const Vec3 p = ReelFrom(start);
        if (expected) {
            EXPECT_NEAR(p.x, expected->x, 1e-3f) << c.name;
            EXPECT_NEAR(p.y, expected->y, 1e-3f) << c.name;
            EXPECT_NEAR(p.z, expected->z, 1e-3f) << c.name;
            EXPECT_EQ(player->velocity(), Vec3(0.0f)) << c.name;
        } else {
            EXPECT_EQ(p, start) << c.name;
        }
        for (GameObject* go : made) scene().DestroyImmediate(*go);
        StepPhysics();
    }
}

TEST_F(ReelToBallTest, ABallWithNoOpenSideLeavesThePlayerWhereTheyAre) {
    // Boxed in all round, close: there is nowhere beside it to stand.
    for (const Vec3& at : {Vec3(1, 1, 0), Vec3(-1, 1, 0), Vec3(0, 1, 1), Vec3(0, 1, -1)})
        StaticBox("Wall", at, {at.x != 0 ? 0.5f : 3.0f, 2, at.z != 0 ? 0.5f : 3.0f});
    StepPhysics();
    EXPECT_FALSE(reel->Landing().has_value());
    EXPECT_EQ(ReelFrom({-3, 0.55f, 0}), Vec3(-3, 0.55f, 0));
}

}  // namespace
}  // namespace tether::game
