// Code events raise a snapshot of their subscribers; wired events skip listeners whose target
// is gone and hand level-data listeners the event's own arguments.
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
    int a = 0, b = 0, c = 0, late = 0;
    event.Subscribe(&a, [&](int v) {
        calls.push_back("a" + std::to_string(v));
        event.Unsubscribe(&b);  // b is still called in this raise
        event.Subscribe(&late, [&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    event.Subscribe(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Subscribe(&c, [&](int v) {
        calls.push_back("c" + std::to_string(v));
        event.Unsubscribe(&c);  // removing itself mid-raise is safe
    });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"}));
    calls.clear();
    event.Unsubscribe(&a);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
}

TEST(EventTest, UnsubscribeRemovesEveryHandlerOfThatOwnerOnly) {
    Event<> event;
    int owner = 0, other = 0, calls = 0;
    event.Subscribe(&owner, [&] { calls += 1; });
    event.Subscribe(&owner, [&] { calls += 10; });
    event.Subscribe(&other, [&] { calls += 100; });
    event.Unsubscribe(&owner);
    event.Raise();
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(event.Count(), 1u);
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
    int code = 0;
    // A level-data listener on `doomed`, a run-time one on `first`, an untargeted one, and a
    // level-data one on `last`; the data listeners receive the raise's arguments.
    event.AddListener(
        &code, [&](GameObject* a, GameObject*) { first.Hit(a->name()); }, Ref<Target>(first));
    event.AddErasedListener(Ref<Object>(&doomed), [&](const std::any* args) {
        doomed.Hit(std::any_cast<GameObject*>(args[1])->name());
    });
    event.AddListener(&code, [&](GameObject*, GameObject*) { calls.push_back("untargeted"); });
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

    // Removing by owner drops the run-time listeners and keeps the data ones.
    calls.clear();
    event.RemoveListener(&code);
    event.Invoke(&ball, &wall);
    EXPECT_EQ(calls, (std::vector<std::string>{"Last:Ball"}));
}

TEST_F(WiredEventTest, ListenerAttachedToAnAlreadyDestroyedTargetIsNeverCalled) {
    auto& target = Create("Target").AddComponent<Target>();
    Ref<Target> ref(target);
    scene().Destroy(target.gameObject());
    Step();
    WiredEvent<> event;
    int calls = 0;
    event.AddListener(
        &calls, [&] { ++calls; }, ref);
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
    event.AddListener(&calls, [&] {
        if (victimRef) scene().Destroy(victimRef->gameObject());
    });
    event.AddListener(
        &calls, [&] { victim.Hit("raise"); }, Ref<Target>(victim));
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
