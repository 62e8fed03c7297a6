// Trigger and collision filters and the layer check: match test, predicate order and the
// argument order of the initiator events.
#include "game/gameplay/physics/LayerCheck.h"
#include "game/gameplay/physics/OnCollisionComponent.h"
#include "game/gameplay/physics/OnTriggerComponent.h"
#include "tests/support/Fixture.h"

namespace tether::game {
namespace {

// A predicate with a fixed answer that counts how often it is asked.
class FixedPredicate : public AbstractPredicate {
public:
    bool Test() const override {
        // Counts every question, whatever the answer, so a test can tell a predicate that was
        // skipped from one that was asked and passed.
        ++asked;
        return value;
    }
    bool value = true;
    // Mutable because Test is const and still has to count.
    mutable int asked = 0;
};

constexpr int kObstacle = 9;
// No object is put on this layer, so a mask made of it matches nothing in the scene.
constexpr int kBall = 10;

// Calls HandleEnter and HandleExit directly, so no physics world is needed and each contact
// happens exactly when the test says. The ball carries the filter under test; the wall can be
// recognised only by its layer and the enemy only by its tag, which lets a result show which of
// the two criteria matched.
class ContactFilterTest : public test::EngineFixture {
protected:
    // The scene goes first, while the recorders its listeners write to still exist.
    void TearDown() override { _engine.reset(); }
    ContactFilterTest() : ball(Create("Ball")), wall(Create("Wall")), enemy(Create("Enemy")) {
        wall.SetLayer(kObstacle);
        enemy.SetTag("Enemy");
    }
    // Every predicate gets an object of its own, so one can be destroyed without taking the others
    // or the filter with it.
    FixedPredicate& Predicate(bool value) {
        auto& p = Create("Predicate").AddComponent<FixedPredicate>();
        p.value = value;
        return p;
    }
    // Works for both filter types because they name their events alike. All recorded filters
    // append to the same two lists, so the entries stand in the order in which the handlers were
    // called.
    template <class Filter>
    void Record(Filter& f) {
        f._onEnter.AddListener([this](GameObject* go) { entered.push_back(go); });
        f._onEnterWithInitiator.AddListener([this](GameObject* a, GameObject* b) { pairs.emplace_back(a, b); });
    }
    GameObject& ball;
    GameObject& wall;
    GameObject& enemy;
    std::vector<GameObject*> entered;
    std::vector<std::pair<GameObject*, GameObject*>> pairs;
};

TEST_F(ContactFilterTest, TagOrLayerEitherMatches) {
    struct Case {
        std::string tag;
        LayerMask mask;
        bool wallMatches, enemyMatches;
    };
    // The two criteria are joined by "or". In the first row the wall matches by layer and the
    // enemy by tag, so both are expected. An empty tag counts as no criterion rather than as a
    // match for everything, which is why the fourth row expects nothing.
    const Case cases[] = {
        {"Enemy", LayerMask::Of(kObstacle), true, true},
        {"Enemy", {}, false, true},  // tag alone, layer outside the mask
        {"", LayerMask::Of(kObstacle), true, false},
        {"", {}, false, false},  // nothing ever matches
        {"Player", LayerMask::Of(kBall), false, false},
    };
    for (const Case& c : cases) {
        // Each case adds another trigger to the same ball and the earlier ones stay there, so
        // their listeners are removed at the end of each pass.
        auto& trigger = ball.AddComponent<OnTriggerComponent>();
        trigger._tag = c.tag;
        trigger._layer = c.mask;
        entered.clear();
        Record(trigger);
        trigger.HandleEnter(wall);
        trigger.HandleEnter(enemy);
        std::vector<GameObject*> expected;
        if (c.wallMatches) expected.push_back(&wall);
        if (c.enemyMatches) expected.push_back(&enemy);
        EXPECT_EQ(entered, expected) << "tag '" << c.tag << "' mask " << c.mask.value;
        trigger._onEnter.RemoveAllListeners();
        trigger._onEnterWithInitiator.RemoveAllListeners();
    }
}

TEST_F(ContactFilterTest, TriggerSwitchedOffRaisesNothing) {
    auto& trigger = ball.AddComponent<OnTriggerComponent>();
    // The mask accepts every layer, so only the enabled switch can hold the event back.
    trigger._layer = LayerMask::Everything();
    Record(trigger);
    // The handler itself must respect the switch, since the test calls it directly. The same call
    // with the same wall succeeds once the trigger is enabled again.
    trigger.SetEnabled(false);
    trigger.HandleEnter(wall);
    EXPECT_TRUE(entered.empty());
    trigger.SetEnabled(true);
    trigger.HandleEnter(wall);
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(ContactFilterTest, PredicatesStopAtTheFirstFailureAndRunBeforeTheMatch) {
    auto& first = Predicate(true);
    auto& failing = Predicate(false);
    auto& third = Predicate(true);
    auto& trigger = ball.AddComponent<OnTriggerComponent>();
    auto& collision = ball.AddComponent<OnCollisionComponent>();
    trigger._layer = collision._filter = LayerMask::Of(kObstacle);
    // Both filters share the same three predicates, so each counter sums over the two. The
    // expected 2 means one question from each filter, and the 0 for the third shows that neither
    // went past the failure.
    trigger._predicates = collision._predicates = {&first, &failing, &third};
    Record(trigger);
    Record(collision);

    trigger.HandleEnter(wall);
    collision.HandleEnter(wall);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(first.asked, 2);
    EXPECT_EQ(failing.asked, 2);
    EXPECT_EQ(third.asked, 0);

    // An object that will not match still has the predicates asked.
    failing.value = true;
    // The enemy is not on the obstacle layer and no tag is set. All three predicates now pass, so
    // the third is asked for the first time, and only then does the match turn the enemy down.
    trigger.HandleEnter(enemy);
    EXPECT_EQ(third.asked, 1);
    EXPECT_TRUE(entered.empty());
}

TEST_F(ContactFilterTest, PredicateThatIsGoneFailsTheList) {
    // It would answer true while alive, so a blocked event can only come from its being gone.
    auto& gone = Predicate(true);
    auto& trigger = ball.AddComponent<OnTriggerComponent>();
    trigger._layer = LayerMask::Everything();
    trigger._predicates = {&gone};
    Record(trigger);
    // The entry stays in the trigger's list but no longer leads to an object. The reference `gone`
    // dangles from here on and must not be used.
    scene().DestroyImmediate(gone.gameObject());
    trigger.HandleEnter(wall);
    EXPECT_TRUE(entered.empty());
}

TEST_F(ContactFilterTest, InitiatorEventsPutTheObjectsInOppositeOrders) {
    auto& trigger = ball.AddComponent<OnTriggerComponent>();
    auto& collision = ball.AddComponent<OnCollisionComponent>();
    trigger._layer = collision._filter = LayerMask::Of(kObstacle);
    Record(trigger);
    Record(collision);
    trigger.HandleEnter(wall);
    collision.HandleEnter(wall);
    using Pair = std::pair<GameObject*, GameObject*>;
    EXPECT_EQ(entered, (std::vector<GameObject*>{&wall, &wall}));
    // The trigger puts the object that entered first and its own second; the collision filter does
    // the opposite. Level data listening to these events depends on that order, so making the two
    // alike would swap the arguments for existing listeners.
    EXPECT_EQ(pairs, (std::vector<Pair>{{&wall, &ball}, {&ball, &wall}}));
}

TEST_F(ContactFilterTest, LayerCheckCountsMatchesAndAsksPredicatesOnlyWhenTouching) {
    auto& check = ball.AddComponent<LayerCheck>();
    auto& predicate = Predicate(true);
    // The wall counts through the layer, the enemy through the tag and `other` through neither,
    // which gives the 2 expected after three entries.
    check._filter = LayerMask::Of(kObstacle);
    check._tag = "Enemy";
    check._predicates = {&predicate};
    GameObject& other = Create("Other");

    EXPECT_FALSE(check.IsTouchingLayer());
    // With a count of zero the answer is settled before the predicates come into play.
    EXPECT_EQ(predicate.asked, 0);
    check.HandleEnter(wall);
    check.HandleEnter(enemy);
    check.HandleEnter(other);  // neither tag nor layer
    EXPECT_EQ(check.TriggersActive(), 2);
    check.HandleExit(wall);
    EXPECT_EQ(check.TriggersActive(), 1);
    EXPECT_TRUE(check.IsTouchingLayer());
    predicate.value = false;
    // A failing predicate changes the answer but not the count, so contact is reported again as
    // soon as it holds.
    EXPECT_FALSE(check.IsTouchingLayer());
    EXPECT_EQ(check.TriggersActive(), 1);

    // Leaving is matched again: a retagged object is not subtracted, and a count pushed
    // below zero still reads as no contact.
    predicate.value = true;
    enemy.SetTag("Untagged");
    check.HandleExit(enemy);
    EXPECT_EQ(check.TriggersActive(), 1);
    // The wall already left once above. The check keeps a bare number and not a list of objects,
    // so repeated exits are subtracted again: from 1 to 0, then to -1.
    check.HandleExit(wall);
    check.HandleExit(wall);
    EXPECT_EQ(check.TriggersActive(), -1);
    EXPECT_FALSE(check.IsTouchingLayer());
}

}  // namespace
}  // namespace tether::game
