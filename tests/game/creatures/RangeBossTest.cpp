// The range boss: rows of shots while invincible, then a vulnerable walk to a point of its
// arena no farther than its longest walk, with a marker on the ground that goes with the walk
// or with the boss; level shots; and no way to leave it invincible for good.
#include "game/gameplay/creatures/RangeBoss.h"

#include "engine/physics/Rigidbody.h"
#include "game/gameplay/creatures/Projectile.h"
#include "game/gameplay/creatures/ShooterDispatcher.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/creatures/EnemyScene.h"
#include "tests/game/mechanisms/RegistryAccess.h"

#include <vector>

namespace tether::game {
namespace {

using test::kShot;
constexpr const char* kMarker = "templates/marker.yaml";

struct Tuning {
    int shotsBeforeMove = 3;
    float delayBetweenShots = 0.1f;  // 5 frames
    float movementTime = 0.5f;       // 25 frames
    float maxMovementDistance = 6.0f;
    float maxInvincibleTime = 2.0f;  // 100 frames
};

class RangeBossTest : public test::EnemyScene {
protected:
    RangeBossTest() : loader(engine()) {
        engine().SetService<SceneLoader>(&loader);
        test::AddShotTemplate(loader);
        loader.AddTemplate(kMarker,
                           [](Scene& s) -> GameObject& { return s.CreateObject("Marker"); });
    }

    /// A boss at `at` whose arena's ground footprint runs from `arenaMin` to `arenaMax`. Its
    /// body is a sphere of radius 0.5, so the inset arena is 1 m smaller on every side.
    RangeBoss& Boss(Vec3 at, Tuning t = {}, Vec2 arenaMin = {-6, -2}, Vec2 arenaMax = {6, 10}) {
        GameObject& arena = Create("Arena");
        arena.transform().SetPosition(
            {(arenaMin.x + arenaMax.x) / 2, 0.5f, (arenaMin.y + arenaMax.y) / 2});
        auto& box = arena.AddComponent<BoxCollider>();
        box.SetSize({arenaMax.x - arenaMin.x, 1, arenaMax.y - arenaMin.y});
        box.SetIsTrigger(true);

        GameObject& go = EnemyObject(at, "Boss");
        go.GetComponent<HealthComponent>()->_maxHealth = 8;
        auto* animator = go.GetComponent<Animator>();
        for (const char* flag : {"isWalking", "hasDied"})
            animator->_controller.parameters.push_back({flag, AnimatorParameterType::Bool});
        auto& launcher = go.AddComponent<ProjectileLauncher>();
        launcher._template = {kShot};
        launcher._firePoint = &go.transform();
        lookAtPlayer = &go.AddComponent<LookAtTargetComponent>();
        lookAtPlayer->_lookupStrategy = LookupStrategy::Tag;
        lookAtPlayer->_targetTag = "Player";
        GameObject& heading = Create("Heading", &go);
        lookAtDestination = &heading.AddComponent<LookAtTargetComponent>();
        lookAtDestination->_owner = &go.transform();
        lookAtDestination->_rotationSpeed = 0.4f;
        lookAtDestination->SetEnabled(false);
        // The animation's events arrive on a part of the boss, as in the shipped template.
        dispatcher = &Create("Pivot", &go).AddComponent<ShooterDispatcher>();

        auto& boss = go.AddComponent<RangeBoss>();
        boss._shotsBeforeMove = t.shotsBeforeMove;
        boss._delayBetweenShots = t.delayBetweenShots;
        boss._movementTime = t.movementTime;
        boss._maxMovementDistance = t.maxMovementDistance;
        boss._maxInvincibleTime = t.maxInvincibleTime;
        boss._destinationPointTemplate = {kMarker};
        boss._lookAtDestination = lookAtDestination;
        tether::test::FieldOf<Ref<Collider>>(boss, "Arena") = &box;
        return boss;
    }

    /// What one frame of the fight looked like.
    struct Sample {
        bool trigger = false;  // a shot began (its animation was asked for)
        bool invincible = false;
        bool walking = false;
        Vec3 position{0.0f};
    };
    /// Plays frames, standing in for the shooting animation: the release comes 3 frames
    /// after the trigger and the end 6 frames after it (never, with `clipEnds` false). The
    /// animation carries on from one call to the next.
    std::vector<Sample> Fight(RangeBoss& boss, int frames, bool clipEnds = true) {
        auto* animator = boss.GetComponent<Animator>();
        auto* health = boss.GetComponent<HealthComponent>();
        std::vector<Sample> out;
        for (int i = 0; i < frames; ++i, ++_frame) {
            if (_frame - _triggeredAt == 3) dispatcher->OnShoot();
            if (clipEnds && _frame - _triggeredAt == 6) dispatcher->ShootComplete();
            Frame();
            Sample s;
            s.trigger = animator->IsTriggerSet("shoot");
            if (s.trigger) {
                animator->ResetTrigger("shoot");
                _triggeredAt = _frame;
            }
            s.invincible = health->Invincible().IsLocked();
            s.walking = animator->GetBool("isWalking");
            s.position = boss.transform().position();
            out.push_back(s);
        }
        return out;
    }
    /// Plays until the boss starts a walk (at most `limit` frames); false if it never does.
    bool FightUntilWalking(RangeBoss& boss, int limit = 200) {
        for (int i = 0; i < limit && !boss.IsMoving(); ++i) Fight(boss, 1);
        return boss.IsMoving();
    }
    /// Shots begun before the first walk, and the frame that walk began on (-1: none).
    static std::pair<int, int> ShotsBeforeFirstWalk(const std::vector<Sample>& run) {
        int shots = 0;
        for (int f = 0; f < static_cast<int>(run.size()); ++f) {
            if (run[f].walking) return {shots, f};
            shots += run[f].trigger;
        }
        return {shots, -1};
    }
    std::vector<Projectile*> Shots() { return scene().FindObjectsOfType<Projectile>(); }

    tether::test::CodeSceneLoader loader;
    int _frame = 0, _triggeredAt = -100;
    LookAtTargetComponent* lookAtPlayer = nullptr;
    LookAtTargetComponent* lookAtDestination = nullptr;
    ShooterDispatcher* dispatcher = nullptr;
};

struct RowCase {
    const char* name;
    int shotsBeforeMove;
};

class RowTest : public RangeBossTest, public ::testing::WithParamInterface<RowCase> {};

// Two whole rows: each shot of a row holds the boss invincible from its start to the walk,
// the walk alone leaves it open, and the next row starts invincible again.
TEST_P(RowTest, ARowOfShotsIsInvincibleAndOnlyTheWalkIsOpen) {
    const RowCase& c = GetParam();
    Tuning t;
    t.shotsBeforeMove = c.shotsBeforeMove;
    RangeBoss& boss = Boss({0, 0.55f, 4}, t);
    Frame();  // the boss sees the player before play starts: it may be hurt, it does nothing
    EXPECT_FALSE(boss.GetComponent<HealthComponent>()->Invincible().IsLocked());
    EXPECT_FALSE(boss.IsBusy());
    gm->OnStartActionPhase.Raise();
    const std::vector<Sample> run = Fight(boss, 2 * (c.shotsBeforeMove * 12 + 30));

    const auto [shots, walkFrom] = ShotsBeforeFirstWalk(run);
    EXPECT_EQ(shots, c.shotsBeforeMove);
    ASSERT_GT(walkFrom, 0);
    EXPECT_TRUE(run[0].trigger) << "the first shot comes on the first frame of play";
    for (int f = 0; f < walkFrom; ++f) EXPECT_TRUE(run[f].invincible) << "shooting, frame " << f;
    int walkTo = walkFrom;
    while (walkTo < static_cast<int>(run.size()) && run[walkTo].walking) {
        EXPECT_FALSE(run[walkTo].invincible) << "walking, frame " << walkTo;
        ++walkTo;
    }
    EXPECT_NEAR(walkTo - walkFrom, 25, 1) << "the walk lasts its movement time";
    // The next row: the same number of shots, invincible again from its first.
    int nextShots = 0;
    int f = walkTo;
    for (; f < static_cast<int>(run.size()) && !run[f].walking; ++f) {
        nextShots += run[f].trigger;
        if (nextShots > 0) {
            EXPECT_TRUE(run[f].invincible) << "second row, frame " << f;
        }
    }
    EXPECT_EQ(nextShots, c.shotsBeforeMove);
    EXPECT_LT(f, static_cast<int>(run.size())) << "the second row ends in a walk too";
}

INSTANTIATE_TEST_SUITE_P(Cases, RowTest,
                         ::testing::Values(RowCase{"oneShotThenWalk", 1}, RowCase{"threeShots", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CapCase {
    const char* name;
    int shotsBeforeMove;
    bool clipEnds;
    int shotsInFirstRow;  // -1: as many as fit in the invincible time
};

class InvincibleCapTest : public RangeBossTest, public ::testing::WithParamInterface<CapCase> {};

// An animation that never reports the end of its shot, or a row that can never be complete,
// still ends the invincible phase within its limit, row after row.
TEST_P(InvincibleCapTest, TheBossWalksOnceItHasBeenInvincibleForItsLimit) {
    const CapCase& c = GetParam();
    Tuning t;
    t.shotsBeforeMove = c.shotsBeforeMove;
    RangeBoss& boss = Boss({0, 0.55f, 4}, t);
    StartPlay();
    const std::vector<Sample> run = Fight(boss, 300, c.clipEnds);
    const auto [shots, walkFrom] = ShotsBeforeFirstWalk(run);
    ASSERT_GT(walkFrom, 0) << "still invincible after " << run.size() << " frames";
    // 2 s of 0.02 s frames from the first shot, on frame 0.
    EXPECT_NEAR(walkFrom, 100, 2);
    if (c.shotsInFirstRow >= 0) {
        EXPECT_EQ(shots, c.shotsInFirstRow);
    } else {
        EXPECT_GE(shots, 2);
    }
    EXPECT_FALSE(run[walkFrom].invincible);
    int walks = 0;
    for (std::size_t f = 1; f < run.size(); ++f) walks += run[f].walking && !run[f - 1].walking;
    EXPECT_EQ(walks, 2) << "the second row is cut off the same way";
}

INSTANTIATE_TEST_SUITE_P(Cases, InvincibleCapTest,
                         ::testing::Values(CapCase{"clipNeverReportsItsEnd", 3, false, 1},
                                           CapCase{"noShotsBeforeMove", 0, true, -1},
                                           CapCase{"negativeShotsBeforeMove", -2, true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WalkCase {
    const char* name;
    Vec3 start;
    Vec2 arenaMin, arenaMax;  // an inset arena of one point: the drawn destination is known
    float maxMovementDistance;
    Vec3 expected;
};

class WalkTest : public RangeBossTest, public ::testing::WithParamInterface<WalkCase> {};

// The destination is drawn inside the inset arena at the boss's height and cut to the longest
// walk along the same horizontal line; the boss walks there in a straight line facing it, over
// a marker that stands at 0.1 m whatever the boss's height and goes when the walk ends.
TEST_P(WalkTest, TheBossWalksStraightToAPointNoFartherThanItsLongestWalk) {
    const WalkCase& c = GetParam();
    Tuning t;
    t.shotsBeforeMove = 1;
    t.maxMovementDistance = c.maxMovementDistance;
    RangeBoss& boss = Boss(c.start, t, c.arenaMin, c.arenaMax);
    StartPlay();
    ASSERT_TRUE(FightUntilWalking(boss));  // after the one shot of the row

    GameObject* marker = boss.DestinationInstance();
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->transform().position().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(marker->transform().position().y, RangeBoss::kMarkerHeight, 1e-6f);
    EXPECT_NEAR(marker->transform().position().z, c.expected.z, 1e-4f);
    EXPECT_EQ(marker->transform().parent(), nullptr);
    EXPECT_FALSE(lookAtPlayer->enabled());
    EXPECT_TRUE(lookAtDestination->enabled());

    // Halfway, the boss stands halfway along the line, at its own height.
    Fight(boss, 12);
    const Vec3 mid = boss.transform().position();
    const Vec3 along = c.expected - c.start;
    const float share = glm::dot(mid - c.start, along) / glm::dot(along, along);
    EXPECT_NEAR(share, 0.5f, 0.06f);
    EXPECT_LT(glm::length(mid - (c.start + along * share)), 1e-3f) << "off the straight line";
    // Facing the destination by now (0.25 of the remaining turn a frame).
    const Vec3 forward = boss.transform().forward();
    if (glm::length(along) > 0.5f) {
        EXPECT_GT(glm::dot(math::Normalized(Vec3(forward.x, 0, forward.z)),
                           math::Normalized(Vec3(along.x, 0, along.z))),
                  0.99f);
    }

    Fight(boss, 16);
    EXPECT_FALSE(boss.IsMoving());
    const Vec3 end = boss.transform().position();
    EXPECT_NEAR(end.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(end.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(end.z, c.expected.z, 1e-4f);
    EXPECT_EQ(boss.DestinationInstance(), nullptr);
    EXPECT_EQ(scene().FindByName("Marker"), nullptr) << "the marker goes when the walk ends";
    EXPECT_TRUE(lookAtPlayer->enabled());
    EXPECT_FALSE(lookAtDestination->enabled());
}

// The boss's body has a 0.5 m half-size, so an arena 2 m across has an inset of one point.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkTest,
    ::testing::Values(
        // Drawn 10 m away along +x; the longest walk of 4 m stops on the same line.
        WalkCase{"tenCutToFour", {0, 0.55f, 4}, {9, 3}, {11, 5}, 4.0f, {4, 0.55f, 4}},
        WalkCase{"exactlyTheLongestStays", {0, 0.55f, 4}, {9, 3}, {11, 5}, 10.0f, {10, 0.55f, 4}},
        WalkCase{"nearerThanTheLongest", {0, 0.55f, 4}, {9, 3}, {11, 5}, 12.0f, {10, 0.55f, 4}},
        // Drawn at (6, 12): 10 m away along (0.6, 0.8).
        WalkCase{"diagonalCut", {0, 0.55f, 4}, {5, 11}, {7, 13}, 4.0f, {2.4f, 0.55f, 7.2f}},
        // A boss standing high walks at its height; its marker stays on the ground.
        WalkCase{"highBossGroundMarker", {0, 3, 4}, {3, 3}, {5, 5}, 6.0f, {4, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RangeBossTest, DestinationsAreDrawnAllOverTheInsetArena) {
    Tuning t;
    t.shotsBeforeMove = 1;
    t.maxMovementDistance = 100.0f;
    // The footprint runs from (-6, -2) to (6, 10); the inset from (-5, -1) to (5, 9).
    RangeBoss& boss = Boss({0, 0.55f, 4}, t);
    StartPlay();
    Vec2 lo(1e9f), hi(-1e9f);
    int walks = 0;
    for (int f = 0; f < 1200; ++f) {
        const bool wasMoving = boss.IsMoving();
        Fight(boss, 1);
        if (boss.IsMoving() && !wasMoving) {
            const Vec3 m = boss.DestinationInstance()->transform().position();
            EXPECT_TRUE(m.x >= -5 && m.x <= 5 && m.z >= -1 && m.z <= 9) << m.x << ", " << m.z;
            lo = glm::min(lo, Vec2(m.x, m.z));
            hi = glm::max(hi, Vec2(m.x, m.z));
            ++walks;
        }
    }
    ASSERT_GE(walks, 20);
    EXPECT_LT(lo.x, -3.0f);
    EXPECT_GT(hi.x, 3.0f);
    EXPECT_LT(lo.y, 1.0f);
    EXPECT_GT(hi.y, 7.0f);
}

enum class End { Killed, Destroyed, LevelDestroyed, Disabled };
struct EndCase {
    const char* name;
    End end;
};

class EndTest : public RangeBossTest, public ::testing::WithParamInterface<EndCase> {};

// Whatever ends the boss in the middle of a walk, the walk stops and its marker goes with it.
TEST_P(EndTest, AWalkCutShortLeavesNoMarker) {
    const EndCase& c = GetParam();
    Tuning t;
    t.shotsBeforeMove = 1;
    // The boss and its arena belong to one level object, as in the game.
    GameObject& level = Create("Level");
    roster->gameObject().transform().SetParent(&level.transform());
    RangeBoss& boss = Boss({0, 0.55f, 4}, t);
    StartPlay();
    ASSERT_TRUE(FightUntilWalking(boss));
    Fight(boss, 5);
    ASSERT_TRUE(boss.IsMoving());
    ASSERT_NE(scene().FindByName("Marker"), nullptr);
    Ref<RangeBoss> alive(&boss);
    auto* health = boss.GetComponent<HealthComponent>();
    auto* animator = boss.GetComponent<Animator>();
    const Vec3 where = boss.transform().position();

    switch (c.end) {
        case End::Killed:
            health->ApplyDamage(8);
            break;
        case End::Destroyed:
            scene().Destroy(boss.gameObject());
            break;
        case End::LevelDestroyed:
            scene().Destroy(level);
            break;
        case End::Disabled:
            boss.SetEnabled(false);
            break;
    }
    Frame(40);
    EXPECT_EQ(scene().FindByName("Marker"), nullptr);
    if (c.end == End::Killed) {
        EXPECT_FALSE(boss.IsMoving());
        EXPECT_FALSE(boss.IsBusy());
        EXPECT_TRUE(animator->GetBool("hasDied"));
        EXPECT_FALSE(animator->IsTriggerSet("shoot")) << "a dead boss shoots no more";
        EXPECT_LT(glm::length(boss.transform().position() - where), 1e-5f) << "it stops";
        EXPECT_TRUE(roster->Enemies().empty());
    } else if (c.end == End::Disabled) {
        EXPECT_LT(glm::length(boss.transform().position() - where), 1e-5f) << "it stops";
        // Enabled again, it takes up the walk from where it stood, marker and all.
        boss.SetEnabled(true);
        Fight(boss, 2);
        EXPECT_TRUE(boss.IsMoving());
        EXPECT_NE(scene().FindByName("Marker"), nullptr);
    } else {
        EXPECT_FALSE(alive);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndTest,
                         ::testing::Values(EndCase{"killed", End::Killed},
                                           EndCase{"destroyed", End::Destroyed},
                                           EndCase{"levelDestroyed", End::LevelDestroyed},
                                           EndCase{"disabled", End::Disabled}),
                         [](const auto& info) { return std::string(info.param.name); });

// Switched off in the middle of a shot (lock held, no walk due yet), the boss picks its row up
// again once it is switched back on instead of standing invincible and idle for good.
TEST_F(RangeBossTest, ABossSwitchedOffMidShotShootsAndWalksAgainWhenSwitchedOn) {
    RangeBoss& boss = Boss({0, 0.55f, 4});
    StartPlay();
    Fight(boss, 2);
    ASSERT_TRUE(boss.IsBusy());
    boss.SetEnabled(false);
    Frame(10);
    boss.SetEnabled(true);
    const std::vector<Sample> run = Fight(boss, 150);
    EXPECT_GT(ShotsBeforeFirstWalk(run).second, 0) << "never walked again";
}

struct AimCase {
    const char* name;
    Vec3 boss, player;
    Vec3 direction;
};

class AimTest : public RangeBossTest, public ::testing::WithParamInterface<AimCase> {};

// Each shot leaves level toward the player, whatever the height between them, and stays level.
TEST_P(AimTest, ShotsFlyLevelTowardThePlayer) {
    const AimCase& c = GetParam();
    player->transform().SetPosition(c.player);
    RangeBoss& boss = Boss(c.boss);
    StartPlay();
    Fight(boss, 4);  // the release of the first shot
    std::vector<Projectile*> shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    const Vec3 d = shots[0]->Direction();
    EXPECT_NEAR(d.x, c.direction.x, 1e-4f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_NEAR(d.z, c.direction.z, 1e-4f);
    const Vec3 from = shots[0]->transform().position();
    Frame(10);
    EXPECT_NEAR(shots[0]->transform().position().y, from.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AimTest,
    ::testing::Values(AimCase{"sameHeight", {3, 0.55f, 4}, {0, 0.55f, 0}, {-0.6f, 0, -0.8f}},
                      AimCase{"bossHigh", {3, 4, 4}, {0, 0.55f, 0}, {-0.6f, 0, -0.8f}},
                      AimCase{"playerHigh", {0, 0.55f, 4}, {0, 3, 8}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RangeBossTest, ADeadBossFiresNothingWhenItsAnimationReleasesAShot) {
    RangeBoss& boss = Boss({0, 0.55f, 4});
    Frame();  // seen, not yet playing: it may be hurt
    boss.GetComponent<HealthComponent>()->ApplyDamage(8);
    dispatcher->OnShoot();
    EXPECT_TRUE(Shots().empty());
}

TEST_F(RangeBossTest, TheDispatcherReachesTheNearestShooterAboveIt) {
    RangeBoss& boss = Boss({0, 0.55f, 4});
    GameObject& deep = Create("Barrel", &dispatcher->gameObject());
    auto& deepDispatcher = deep.AddComponent<ShooterDispatcher>();
    auto& lonely = Create("Lonely").AddComponent<ShooterDispatcher>();
    StartPlay();
    EXPECT_EQ(dispatcher->Shooter(), static_cast<IShoot*>(&boss));
    EXPECT_EQ(deepDispatcher.Shooter(), static_cast<IShoot*>(&boss));
    EXPECT_EQ(lonely.Shooter(), nullptr);
    lonely.OnShoot();  // nothing to hand it to, nothing happens
    lonely.ShootComplete();
    // Through the operations level data names, as the clip's events call them.
    Frame();
    tether::test::CallOp(deepDispatcher, "OnShoot");
    EXPECT_EQ(Shots().size(), 1u);
}

}  // namespace
}  // namespace tether::game
