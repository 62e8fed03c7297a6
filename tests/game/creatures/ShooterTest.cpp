// The shooter's rhythm (only while on screen, at its interval), its shots, and projectiles
// that end by themselves when they meet nothing.
#include "game/gameplay/creatures/Projectile.h"
#include "game/gameplay/creatures/ProjectileLauncher.h"
#include "game/gameplay/creatures/SimpleRangeEnemy.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/creatures/EnemyScene.h"

#include <vector>

namespace tether::game {
namespace {

using test::kShot;

class ShooterTest : public test::EnemyScene {
protected:
    ShooterTest() : loader(engine()) {
        engine().SetService<SceneLoader>(&loader);
        test::AddShotTemplate(loader);
    }
    SimpleRangeEnemy& Shooter(Vec3 at, float delay, bool shootOnStart = true) {
        GameObject& go = EnemyObject(at, "Shooter");
        auto& launcher = go.AddComponent<ProjectileLauncher>();
        launcher._template = {kShot};
        launcher._firePoint = &go.transform();
        auto& s = go.AddComponent<SimpleRangeEnemy>();
        s._delayBetweenShots = delay;
        s._shootOnStart = shootOnStart;
        return s;
    }
    /// Frames (counted from 1) on which the shooter's trigger was set; consumed each frame.
    std::vector<int> RunCountingTriggers(SimpleRangeEnemy& s, int frames,
                                         const std::vector<std::pair<int, int>>& offScreen = {}) {
        auto* animator = s.GetComponent<Animator>();
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            bool hidden = false;
            for (auto [from, to] : offScreen) hidden |= f >= from && f <= to;
            // Looking the other way takes the shooter off the screen.
            camera->transform().SetEulerAngles(hidden ? Vec3(54, 180, 0) : Vec3(54, 0, 0));
            Frame();
            if (animator->IsTriggerSet("shoot")) {
                at.push_back(f);
                animator->ResetTrigger("shoot");
            }
        }
        return at;
    }
    tether::test::CodeSceneLoader loader;
};

struct RhythmCase {
    const char* name;
    bool shootOnStart;
    std::vector<std::pair<int, int>> offScreen;  // frame ranges with the shooter off screen
    std::vector<int> expected;                   // frames with a shot trigger
};

class RhythmTest : public ShooterTest, public ::testing::WithParamInterface<RhythmCase> {};

// 0.49 s between shots is 25 frames of 0.02 s of on-screen time.
TEST_P(RhythmTest, ShotsComeAtTheIntervalOfOnScreenTime) {
    const RhythmCase& c = GetParam();
    SimpleRangeEnemy& s = Shooter({0, 0.55f, 4}, 0.49f, c.shootOnStart);
    StartPlay();
    const std::vector<int> got = RunCountingTriggers(s, 80, c.offScreen);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RhythmTest,
    ::testing::Values(RhythmCase{"onScreen", true, {}, {1, 26, 51, 76}},
                      RhythmCase{"offScreenTimeDoesNotCount", true, {{10, 39}}, {1, 56}},
                      RhythmCase{"neverOnScreen", true, {{1, 80}}, {}},
                      RhythmCase{"shootOnStartOff", false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShooterTest, TheShotFliesAlongTheDirectionFixedAtTheTrigger) {
    SimpleRangeEnemy& s = Shooter({3, 0.55f, 4}, 10.0f);
    StartPlay();
    Frame();
    const Vec3 d = s.ShootDirection();
    EXPECT_NEAR(d.x, -0.6f, 1e-4f);
    EXPECT_NEAR(d.y, 0.0f, 1e-6f);
    EXPECT_NEAR(d.z, -0.8f, 1e-4f);
    // The player moves before the release: the shot still goes where the trigger aimed.
    player->transform().SetPosition({-5, 0.55f, 0});
    s.OnShoot();
    std::vector<Projectile*> shots = scene().FindObjectsOfType<Projectile>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->Direction(), d);
    const Vec3 start = shots[0]->transform().position();
    Frame(10);
    const Vec3 moved = shots[0]->transform().position() - start;
    EXPECT_NEAR(glm::length(moved), 7.0f * 0.2f, 0.05f);
    EXPECT_GT(glm::dot(math::Normalized(moved), d), 0.999f);
}

TEST_F(ShooterTest, AShooterAboveThePlayerStillShootsLevel) {
    SimpleRangeEnemy& s = Shooter({3, 2.55f, 4}, 10.0f);  // on a ledge 2 m up
    StartPlay();
    Frame();
    ASSERT_TRUE(s.IsEnemyActive());
    const Vec3 d = s.ShootDirection();
    EXPECT_NEAR(d.x, -0.6f, 1e-4f);
    EXPECT_NEAR(d.y, 0.0f, 1e-6f);
    EXPECT_NEAR(d.z, -0.8f, 1e-4f);
}

TEST_F(ShooterTest, ShotsGoWithTheShootersLevelUnlessLevelDataNamesAContainer) {
    SimpleRangeEnemy& s = Shooter({3, 0.55f, 4}, 10.0f);
    GameObject& named = Create("Shots");
    SimpleRangeEnemy& other = Shooter({-3, 0.55f, 4}, 10.0f);
    other.GetComponent<ProjectileLauncher>()->_containerForInstances = &named.transform();
    StartPlay();
    Frame();
    s.OnShoot();
    other.OnShoot();
    Transform& level = s.transform().root();
    ASSERT_NE(&level, &s.transform());
    std::vector<Projectile*> shots = scene().FindObjectsOfType<Projectile>();
    ASSERT_EQ(shots.size(), 2u);
    int underLevel = 0, underNamed = 0;
    for (Projectile* shot : shots) {
        underLevel += shot->transform().parent() == &level;
        underNamed += shot->transform().parent() == &named.transform();
    }
    EXPECT_EQ(underLevel, 1);
    EXPECT_EQ(underNamed, 1);
    // The level goes (a win, a loss, a retry): its shots go with it, mid-flight.
    scene().Destroy(level.gameObject());
    Frame();
    EXPECT_EQ(scene().FindObjectsOfType<Projectile>().size(), 1u) << "only the named container's";
}

TEST_F(ShooterTest, ADeadOrVanishingShooterFiresNothing) {
    SimpleRangeEnemy& dead = Shooter({-2, 0.55f, 4}, 10.0f);
    SimpleRangeEnemy& going = Shooter({2, 0.55f, 4}, 10.0f);
    StartPlay();
    Frame();  // both have seen the player and set their trigger
    // Killed between the trigger and the release moment of the animation.
    dead.GetComponent<HealthComponent>()->ApplyDamage(1);
    dead.OnShoot();
    // Destroyed in the same frame: its launcher makes no projectile that outlives it.
    ProjectileLauncher* launcher = going.GetComponent<ProjectileLauncher>();
    scene().Destroy(going.gameObject());
    EXPECT_EQ(launcher->Launch({0, 0, -1}), nullptr);
    EXPECT_TRUE(scene().FindObjectsOfType<Projectile>().empty());
    EXPECT_TRUE(dead.GetComponent<Animator>()->GetBool("isDead"));
}

TEST_F(ShooterTest, ALauncherWhoseTemplateHasNoProjectileLeavesNothingBehind) {
    loader.AddTemplate("templates/rock.yaml",
                       [](Scene& s) -> GameObject& { return s.CreateObject("Rock"); });
    GameObject& go = Create("Launcher");
    auto& launcher = go.AddComponent<ProjectileLauncher>();
    launcher._template = {"templates/rock.yaml"};
    Frame();
    EXPECT_EQ(launcher.Launch({0, 0, 1}), nullptr);
    Frame();
    EXPECT_EQ(scene().FindByName("Rock"), nullptr);
}

struct EndCase {
    const char* name;
    Vec3 direction;
    float lifetime;
    bool groundBounds;  // the launcher knows the level's ground
    int endsByFrame;    // 0: still flying after 200 frames
};

class ProjectileEndTest : public ShooterTest, public ::testing::WithParamInterface<EndCase> {};

// A 10 x 10 m ground around the origin; the shot leaves from its centre at 7 m/s.
TEST_P(ProjectileEndTest, AShotThatMeetsNothingStillEnds) {
    const EndCase& c = GetParam();
    GameObject& ground = Wall({0, -0.5f, 0}, {10, 1, 10}, 12);
    (void)ground;
    GameObject& go = Create("Launcher");
    auto& launcher = go.AddComponent<ProjectileLauncher>();
    launcher._template = {kShot};
    if (c.groundBounds) launcher._levelBoundsLayers = LayerMask::Of(12);
    Frame();
    Projectile* shot = launcher.Launch(c.direction);
    ASSERT_NE(shot, nullptr);
    shot->_lifetime = c.lifetime;
    GameObject& shotObject = shot->gameObject();
    Ref<GameObject> alive(&shotObject);
    int ended = 0;
    for (int f = 1; f <= 200 && alive; ++f) {
        Frame();
        if (!alive) ended = f;
    }
    if (c.endsByFrame == 0)
        EXPECT_TRUE(alive);
    else
        EXPECT_NEAR(ended, c.endsByFrame, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectileEndTest,
    ::testing::Values(
        // 5 m to the ground's edge at 0.14 m a step.
        EndCase{"leavesTheGround", {1, 0, 0}, 0.0f, true, 36},
        EndCase{"lifetimeFirst", {1, 0, 0}, 0.5f, true, 25},
        EndCase{"noBoundsLifetimeOnly", {1, 0, 0}, 2.0f, false, 100},
        // A shot with no direction hangs where it was made until its time is up.
        EndCase{"zeroDirection", {0, 0, 0}, 1.0f, true, 50},
        EndCase{"endless", {0, 0, 0}, 0.0f, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tether::game
