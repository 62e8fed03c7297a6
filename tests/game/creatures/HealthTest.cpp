// Health, its lock, the grace period after a hit and attacks.
#include "game/gameplay/creatures/AttackComponent.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/creatures/InvincibleAfterHit.h"
#include "game/gameplay/creatures/Lock.h"
#include "tests/support/Fixture.h"

#include <string>
#include <vector>

namespace tether::game {
namespace {

// Turns the lock's two events into one ordered list of words, so a test can check their order as
// well as their number. The listeners capture this recorder's address, so it must stay in place
// for as long as the lock may raise events.
struct LockRecorder {
    std::vector<std::string> log;
    void Attach(Lock& lock) {
        lock.OnBecomeInvincible.Subscribe([this](Lock& l, const Lock::Args&) {
            // The lock is read inside the event: "invincible(held)" would mean the holder was
            // already counted when the event was raised, plain "invincible" that it was not.
            log.push_back(l.IsLocked() ? "invincible(held)" : "invincible");
        });
        lock.OnBecomeVulnerable.Subscribe([this](Lock&, const Lock::Args&) { log.push_back("vulnerable"); });
    }
};

TEST(LockTest, HoldersAreCountedByIdentity) {
    Lock lock;
    LockRecorder rec;
    rec.Attach(lock);
    // Only the addresses matter: each int stands for a distinct holder, and its value plays no
    // part.
    int a = 0, b = 0;

    lock.Retain(&a);
    lock.Retain(&b);
    lock.Retain(&a);                                               // already a holder
    EXPECT_EQ(rec.log, (std::vector<std::string>{"invincible"}));  // raised before the add
    EXPECT_EQ(lock.HolderCount(), 2u);

    // One release undoes both retains by the same holder. The other holder still keeps the lock,
    // so no event is raised yet.
    lock.Release(&a);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(rec.log.size(), 1u);
    lock.Release(&b);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"invincible", "vulnerable"}));

    // A release on a free lock still reports the lock free.
    lock.Release(&a);
    EXPECT_EQ(rec.log.back(), "vulnerable");
    EXPECT_EQ(rec.log.size(), 3u);
}

class HealthTest : public test::EngineFixture {
protected:
    // The scene goes first, while the recorders its listeners write to still exist.
    void TearDown() override { _engine.reset(); }
    // The fields are set before the first step because hit points are taken from the maximum at
    // start. Until a test steps, the health has 0 points and refuses hits. The grace time matters
    // only when grace is true.
    HealthComponent& MakeHealth(int maxHealth, bool grace = false, float graceTime = 0.1f) {
        GameObject& go = Create("Creature");
        auto& h = go.AddComponent<HealthComponent>();
        h._maxHealth = maxHealth;
        // Logs the health as the listener finds it, which is after the subtraction: a hit of 3 on
        // 2 points gives "damage -1".
        h.OnDamage.AddListener([this, &h] { log.push_back("damage " + std::to_string(h.CurrentHealth())); });
        h.OnDie.AddListener([this] { log.push_back("die"); });
        h._onBecomeInvincible.AddListener([this] { log.push_back("invincible"); });
        h._onBecomeVulnerable.AddListener([this] { log.push_back("vulnerable"); });
        // Added after the recorders, so its own damage listener runs after them.
        if (grace) go.AddComponent<InvincibleAfterHit>()._invincibleTime = graceTime;
        return h;
    }
    // Shared by every creature a test makes, and entries do not say whose they are. Tests clear it
    // after the first step to drop the reports raised at start.
    std::vector<std::string> log;
};

TEST_F(HealthTest, StartSetsHitPointsThenRaisesInitialisedBeforeComingAlive) {
    auto& h = MakeHealth(3);
    bool sawInitialised = false;
    h.OnInitialized.Subscribe([&] {
        sawInitialised = true;
        EXPECT_EQ(h.CurrentHealth(), 3);
        EXPECT_FALSE(h.IsInitialized());
        EXPECT_FALSE(h.IsAlive());
    });
    h.ApplyDamage(1);  // not started yet: ignored
    EXPECT_EQ(h.CurrentHealth(), 0);
    Step();
    EXPECT_TRUE(sawInitialised);
    EXPECT_TRUE(h.IsInitialized());
    EXPECT_TRUE(h.IsAlive());
    // Start reports the state of the lock even though nobody has retained or released it. The hit
    // ignored earlier leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"vulnerable"}));
}

// The lock is retained before start, yet the listeners hear of it exactly once.
TEST_F(HealthTest, LockHeldAtStartIsReportedAsInvincible) {
    auto& h = MakeHealth(1);
    int holder = 0;
    h.Invincible().Retain(&holder);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"invincible"}));
}

TEST_F(HealthTest, LethalHitRaisesDamageThenDieOnceAndNothingAfter) {
    auto& h = MakeHealth(2);
    Step();
    log.clear();
    h.ApplyDamage(3);
    // 2 - 3 = -1: health is not held at zero.
    EXPECT_EQ(h.CurrentHealth(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"damage -1", "die"}));
    h.ApplyDamage(1);
    // A negative hit would heal a living creature, but it cannot bring back a dead one.
    h.ApplyDamage(-5);
    EXPECT_EQ(h.CurrentHealth(), -1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(HealthTest, ZeroAndNegativeDamageAreAcceptedHits) {
    auto& h = MakeHealth(2);
    Step();
    log.clear();
    h.ApplyDamage(0);
    h.ApplyDamage(-3);  // heals past the maximum: no clamping
    // 2 - 0 = 2, then 2 - (-3) = 5, above the maximum of 2.
    EXPECT_EQ(h.CurrentHealth(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"damage 2", "damage 5"}));
}

TEST_F(HealthTest, ImmortalAndLockedHealthIgnoreHitsAndNonPositiveMaxStartsDead) {
    auto& immortal = MakeHealth(2);
    immortal._isImmortal = true;
    auto& locked = MakeHealth(2);
    // With a maximum of 0 it starts at 0 and not alive, so the later hit is refused without a
    // damage or die event.
    auto& dead = MakeHealth(0);
    Step();
    log.clear();
    int holder = 0;
    locked.Invincible().Retain(&holder);
    // Drops the "invincible" entry the retain has just logged, so the final check sees only what
    // the three hits cause.
    log.clear();
    immortal.ApplyDamage(1);
    locked.ApplyDamage(1);
    dead.ApplyDamage(1);
    EXPECT_EQ(immortal.CurrentHealth(), 2);
    EXPECT_EQ(locked.CurrentHealth(), 2);
    EXPECT_EQ(dead.CurrentHealth(), 0);
    EXPECT_FALSE(dead.IsAlive());
    EXPECT_TRUE(log.empty());
    locked.Invincible().Release(&holder);
    locked.ApplyDamage(1);
    EXPECT_EQ(locked.CurrentHealth(), 1);
}

TEST_F(HealthTest, LethalHitWithGraceOrdersDamageLockThenDie) {
    auto& h = MakeHealth(1, true, 0.5f);
    Step();
    log.clear();
    h.ApplyDamage(1);
    // The grace component takes the lock while the damage event is still being raised, which is
    // why "invincible" comes before "die".
    EXPECT_EQ(log, (std::vector<std::string>{"damage 0", "invincible", "die"}));
    // Death does not cancel the grace: the lock is still let go once its 0.5 s have run.
    StepSeconds(0.6f);
    EXPECT_EQ(log.back(), "vulnerable");
}

TEST_F(HealthTest, GracePeriodRefusesHitsUntilItEnds) {
    // A long grace and a boss's short one: hits refused at 80% of it, accepted at 120%.
    for (float grace : {0.5f, 0.15f}) {
        SCOPED_TRACE(testing::Message() << "grace " << grace);
        auto& h = MakeHealth(5, true, grace);
        Step();
        h.ApplyDamage(1);
        h.ApplyDamage(1);  // same frame, inside the grace
        EXPECT_EQ(h.CurrentHealth(), 4);
        // For the 0.5 s grace this is 0.4 s in, for the 0.15 s one 0.12 s.
        StepSeconds(0.8f * grace);
        h.ApplyDamage(1);
        EXPECT_EQ(h.CurrentHealth(), 4);
        EXPECT_TRUE(h.Invincible().IsLocked());
        // Brings the total to 1.2 times the grace. The refused hit at 80% must not restart it, or
        // the lock would still be held here.
        StepSeconds(0.4f * grace);
        EXPECT_FALSE(h.Invincible().IsLocked());
        h.ApplyDamage(1);
        EXPECT_EQ(h.CurrentHealth(), 3);
    }
}

TEST_F(HealthTest, NoGraceWhenTimeIsZeroOrLess) {
    auto& h = MakeHealth(5, true, 0.0f);
    Step();
    h.ApplyDamage(1);
    h.ApplyDamage(1);
    // Both hits land in the same frame, 5 to 3, because no lock is taken between them.
    EXPECT_EQ(h.CurrentHealth(), 3);
    EXPECT_FALSE(h.Invincible().IsLocked());
}

TEST_F(HealthTest, GraceCutShortWithItsObjectLetsGoOfTheLock) {
    auto& h = MakeHealth(5, true, 5.0f);
    Step();
    h.ApplyDamage(1);
    ASSERT_TRUE(h.Invincible().IsLocked());
    // No time has passed since the hit, so only switching the object off can have released the 5 s
    // grace.
    h.gameObject().SetActive(false);
    EXPECT_FALSE(h.Invincible().IsLocked());
    h.gameObject().SetActive(true);
    h.ApplyDamage(1);
    EXPECT_EQ(h.CurrentHealth(), 3);
}

TEST_F(HealthTest, AttackCompletesOnAnyHealthButNotWithout) {
    auto& h = MakeHealth(1);
    GameObject& bare = Create("Rock");
    GameObject& child = Create("Child", &h.gameObject());
    auto& attacker = Create("Spike").AddComponent<AttackComponent>();
    attacker._damage = 2;
    int completed = 0;
    attacker._onAttackComplete.AddListener([&] { ++completed; });
    // Starts the health. Before this, a hit would be ignored and the damage check below would
    // fail.
    Step();

    attacker.Attack(&bare);
    attacker.Attack(&child);  // the health sits on the parent: not found
    attacker.Attack(nullptr);
    EXPECT_EQ(completed, 0);
    attacker.Attack(&h.gameObject());
    EXPECT_EQ(h.CurrentHealth(), -1);
    attacker.Attack(&h.gameObject());  // dead: no damage, still complete
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(h.CurrentHealth(), -1);
}

TEST_F(HealthTest, TheLastCauseIsThatOfTheLastAcceptedHitAndIsReadableByItsListeners) {
    auto& h = MakeHealth(4, true, 0.5f);
    auto& chaser = Create("Chaser").AddComponent<AttackComponent>();
    chaser._cause = "Caught by a chaser";
    auto& shot = Create("Shot").AddComponent<AttackComponent>();
    shot._cause = "Hit by a shot";
    std::string heardOnDie;
    // Reading the cause inside the listener proves it is stored before the death is raised.
    // Reading it after the attack would not show that order.
    h.OnDie.AddListener([&] { heardOnDie = h.LastCause(); });
    Step();
    EXPECT_EQ(h.LastCause(), "");

    chaser.Attack(&h.gameObject());
    EXPECT_EQ(h.LastCause(), "Caught by a chaser");
    shot.Attack(&h.gameObject());  // inside the grace: refused, and the cause stays
    EXPECT_EQ(h.CurrentHealth(), 3);
    EXPECT_EQ(h.LastCause(), "Caught by a chaser");
    StepSeconds(0.6f);
    shot.Attack(&h.gameObject());
    EXPECT_EQ(h.LastCause(), "Hit by a shot");
    StepSeconds(0.6f);
    h.ApplyDamage(1);  // a hit that names nothing leaves no stale name behind
    EXPECT_EQ(h.LastCause(), "");
    StepSeconds(0.6f);
    // The accepted hits took health from 4 to 3, 2 and 1, so this one brings it to 0.
    chaser.Attack(&h.gameObject());  // the last one: its name is known when the death is told
    EXPECT_EQ(heardOnDie, "Caught by a chaser");
}

}  // namespace
}  // namespace tether::game
