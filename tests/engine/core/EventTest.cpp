// Code events raise a snapshot of their subscribers; both kinds skip entries whose owner or
// target is gone and hand level-data listeners the event's own arguments.
#include "tests/support/Fixture.h"

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <any>
#include <string>
#include <vector>

namespace tether::test {
namespace {

TEST(EventTest, RaiseCallsTheSubscribersPresentWhenItBegan) {
    Event<int> event;
    std::vector<std::string> calls;
    Subscription b, c;
    Subscription a = event.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        event.Unsubscribe(b);  // b is still called in this raise
        event.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    c = event.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        event.Unsubscribe(c);  // removing itself mid-raise is safe
    });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"}));
    calls.clear();
    event.Unsubscribe(a);
    event.Unsubscribe(a);  // a second time, or a stale one, does nothing
    event.Unsubscribe({});
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
}

struct Listener : Component {
    int calls = 0;
};

using OwnedEventTest = EngineFixture;

TEST_F(OwnedEventTest, AnOwnersHandlersEndWhenItIsTornDown) {
    Event<> event;
    auto& owner = Create("Owner").AddComponent<Listener>();
    auto& other = Create("Other").AddComponent<Listener>();
    int unowned = 0;
    event.Subscribe(&owner, [&owner] { owner.calls += 1; });
    event.Subscribe(&owner, [&owner] { owner.calls += 10; });
    event.Subscribe(&other, [&other] { other.calls += 1; });
    event.Subscribe([&] { ++unowned; });

    // Destruction waits for the end of the frame; until then the owner still hears.
    scene().Destroy(owner.gameObject());
    event.Raise();
    EXPECT_EQ(owner.calls, 11);
    Step();
    EXPECT_EQ(event.Count(), 2u);
    event.Raise();
    EXPECT_EQ(other.calls, 2);
    EXPECT_EQ(unowned, 2);

    // An object destroyed by an earlier handler of the same raise is not called into.
    event.Subscribe(&other, [this, &other] { scene().DestroyImmediate(other.gameObject()); });
    auto& late = Create("Late").AddComponent<Listener>();
    event.Subscribe(&late, [&late] { late.calls += 1; });
    event.Subscribe([this] { scene().DestroyImmediate(*scene().FindByName("Late")); });
    event.Subscribe(&late, [&late] { late.calls += 100; });
    event.Raise();
    EXPECT_EQ(unowned, 3);
    EXPECT_EQ(event.Count(), 2u);  // the two unowned handlers
}

struct Target : Component {
    std::vector<std::string>* calls = nullptr;
    void Hit(const std::string& what) { calls->push_back(name() + ":" + what); }
    std::string name() const { return gameObject().name(); }
};

using WiredEventTest = EngineFixture;

TEST_F(WiredEventTest, ListenersRunInAttachmentOrderAndThoseOnDestroyedTargetsAreSkipped) {
    std::vector<std::string> calls;
    auto& first = Create("First").AddComponent<Target>();
    auto& doomed = Create("Doomed").AddComponent<Target>();
    auto& last = Create("Last").AddComponent<Target>();
    for (Target* t : {&first, &doomed, &last}) t->calls = &calls;

    DoubleGoEvent event;
    // A run-time listener owned by `first`, a level-data one on `doomed`, an unowned one, and
    // a level-data one on `last`; the data listeners receive the raise's arguments.
    event.AddListener(&first, [&](GameObject* a, GameObject*) { first.Hit(a->name()); });
    event.AddErasedListener(Ref<Object>(&doomed), [&](const std::any* args) {
        doomed.Hit(std::any_cast<GameObject*>(args[1])->name());
    });
    Subscription untargeted =
        event.AddListener([&](GameObject*, GameObject*) { calls.push_back("untargeted"); });
    event.AddErasedListener(Ref<Object>(&last), [&](const std::any* args) {
        last.Hit(std::any_cast<GameObject*>(args[0])->name());
    });

    auto& ball = Create("Ball");
    auto& wall = Create("Wall");
    event.Invoke(&ball, &wall);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"First:Ball", "Doomed:Wall", "untargeted", "Last:Ball"}));

    calls.clear();
    scene().Destroy(doomed.gameObject());
    Step();
    event.Invoke(&wall, &ball);
    EXPECT_EQ(calls, (std::vector<std::string>{"First:Wall", "untargeted", "Last:Wall"}));

    EXPECT_EQ(event.ListenerCount(), 3u);

    // Removing one listener keeps the others; an owner's listener ends with its owner.
    calls.clear();
    event.RemoveListener(untargeted);
    scene().Destroy(first.gameObject());
    Step();
    event.Invoke(&ball, &wall);
    EXPECT_EQ(calls, (std::vector<std::string>{"Last:Ball"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(WiredEventTest, ListenerAttachedToAnAlreadyDestroyedTargetIsNeverCalled) {
    auto& target = Create("Target").AddComponent<Target>();
    Ref<Target> ref(target);
    scene().Destroy(target.gameObject());
    Step();
    WiredEvent<> event;
    int calls = 0;
    event.AddErasedListener(ref, [&](const std::any*) { ++calls; });
    event.Invoke();
    EXPECT_EQ(calls, 0);
}

TEST_F(WiredEventTest, ListenerDestroyingALaterTargetDuringTheRaiseStopsItsCall) {
    // Destruction is deferred, so the later target still hears this raise; the next raise
    // skips it.
    auto& victim = Create("Victim").AddComponent<Target>();
    std::vector<std::string> calls;
    victim.calls = &calls;
    WiredEvent<> event;
    Ref<Target> victimRef(victim);
    event.AddListener([&] {
        if (victimRef) scene().Destroy(victimRef->gameObject());
    });
    event.AddListener(&victim, [&] { victim.Hit("raise"); });
    event.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"Victim:raise"});
    Step();
    calls.clear();
    event.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST(WiredEventTypes, ArgumentTypesDescribeWhatListenersReceive) {
    EXPECT_TRUE(WiredEvent<>().ArgTypes().empty());
    EXPECT_EQ(GoEvent().ArgTypes(), std::vector<std::type_index>{typeid(GameObject*)});
    EXPECT_EQ(ExplosionEvent().ArgTypes(),
              (std::vector<std::type_index>{typeid(std::vector<GameObject*>), typeid(float)}));
    Vector3Event moved;
    Vec3 got{0.0f};
    moved.AddErasedListener(nullptr, [&](const std::any* a) { got = std::any_cast<Vec3>(a[0]); });
    moved.Invoke({1, 2, 3});
    EXPECT_EQ(got, Vec3(1, 2, 3));
}

}  // namespace
}  // namespace tether::test
