// The order of one frame, waking and starting, deferred destruction and stale handles.
#include "tests/engine/core/CallLog.h"
#include "tests/support/Fixture.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <limits>

namespace tether::test {
namespace {

class Lifecycle : public EngineFixture {
protected:
    // The scene goes first: its teardown still writes to the log.
    ~Lifecycle() override { _engine.reset(); }
    CallList log;
};

// Logs "<id>.Routine" each time its routine resumes after waiting a frame.
struct RoutineLog : CallLog {
    using CallLog::CallLog;
    void Start() override {
        CallLog::Start();
        StartRoutine(Co_EveryFrame());
    }
    Routine Co_EveryFrame() {
        for (;;) {
            co_await WaitFrame{};
            Record("Routine");
        }
    }
};

TEST_F(Lifecycle, OneFrameRunsItsPhasesInOrderWithDestructionLast) {
    engine().AddSystem(std::make_unique<SystemLog>(log));
    auto& a = Create("A");
    a.AddComponent<RoutineLog>(log, "a");
    auto& b = Create("B");
    b.AddComponent<CallLog>(log, "b");
    EXPECT_EQ(log, (CallList{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    // 0.04 s covers two fixed steps of 0.02 s: each is FixedUpdate, then physics. The
    // routine started in Start waits for the next frame.
    log.clear();
    Step(1, 0.04f);
    EXPECT_EQ(log, (CallList{"a.Start", "b.Start", "Input", "a.FixedUpdate", "b.FixedUpdate",
                             "Physics", "a.FixedUpdate", "b.FixedUpdate", "Physics", "a.Update",
                             "b.Update", "a.LateUpdate", "b.LateUpdate", "Render"}));

    // Marked for destruction: the whole frame still runs for it, teardown comes after
    // rendering, and end-of-frame actions (scene loads) after that.
    log.clear();
    scene().Destroy(a);
    engine().AtEndOfFrame([this] { log.push_back("EndOfFrame"); });
    Step(1, 0.02f);
    EXPECT_EQ(log, (CallList{"Input", "a.FixedUpdate", "b.FixedUpdate", "Physics", "a.Update",
                             "b.Update", "a.Routine", "a.LateUpdate", "b.LateUpdate", "Render",
                             "a.OnDisable", "a.OnDestroy", "EndOfFrame"}));
    log.clear();
    Step(1, 0.02f);
    EXPECT_EQ(
        log, (CallList{"Input", "b.FixedUpdate", "Physics", "b.Update", "b.LateUpdate", "Render"}));
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeAndLongFramesAreClamped) {
    struct Case {
        const char* what;
        float dt;
        float scale;
        int frames;
        int fixedSteps;
        double scaledTime;
    } cases[] = {
        {"one step per 0.02 s frame", 0.02f, 1.0f, 50, 50, 1.0},
        {"two steps per 0.04 s frame", 0.04f, 1.0f, 10, 20, 0.4},
        {"half speed", 0.04f, 0.5f, 10, 10, 0.2},
        {"paused", 0.04f, 0.0f, 10, 0, 0.0},
        {"0.5 s frames count as 0.1 s", 0.5f, 1.0f, 3, 15, 0.3},
        {"a clock that went back", -0.5f, 1.0f, 3, 0, 0.0},
        {"a clock that reads NaN", std::numeric_limits<float>::quiet_NaN(), 1.0f, 3, 0, 0.0},
    };
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& counter = engine.scene().CreateObject("C").AddComponent<Counter>();
        engine.time().timeScale = c.scale;
        for (int i = 0; i < c.frames; ++i) engine.Frame(c.dt);
        EXPECT_EQ(counter.steps, c.fixedSteps);
        EXPECT_NEAR(engine.time().time, c.scaledTime, 1e-5);
        const float counted = c.dt > 0.0f ? std::min(c.dt, 0.1f) : 0.0f;
        EXPECT_NEAR(engine.time().unscaledTime, c.frames * counted, 1e-5);
        EXPECT_EQ(engine.time().frameCount, c.frames);
        EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, counted);
        EXPECT_FLOAT_EQ(engine.time().deltaTime, counted * c.scale);
    }
}

TEST_F(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
    auto& parent = Create("Parent");
    parent.SetActive(false);
    auto& child = Create("Child", &parent);
    child.AddComponent<CallLog>(log, "child");
    auto& dormant = child.AddComponent<CallLog>(log, "disabled");
    dormant.SetEnabled(false);
    Step(3);
    EXPECT_TRUE(log.empty()) << "nothing runs while the parent is inactive";

    parent.SetActive(true);  // wakes at once, in the activating call
    EXPECT_EQ(log, (CallList{"child.Awake", "child.OnEnable", "disabled.Awake"}));
    log.clear();
    Step();
    EXPECT_EQ(log,
              (CallList{"child.Start", "child.FixedUpdate", "child.Update", "child.LateUpdate"}));

    // Deactivation disables; reactivation enables again without a second Awake or Start.
    log.clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, (CallList{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(Lifecycle, ObjectsBuiltTogetherWakeInHierarchyOrderOnceTheBuildCloses) {
    {
        Scene::Build build(scene());
        auto& root = Create("Root");
        auto& second = Create("Second", &root);
        auto& first = Create("First", &root);
        first.transform().SetSiblingIndex(0);
        second.AddComponent<CallLog>(log, "second");
        first.AddComponent<CallLog>(log, "first");
        root.AddComponent<CallLog>(log, "root");
        auto& hidden = Create("Hidden", &root);
        hidden.SetActive(false);
        hidden.AddComponent<CallLog>(log, "hidden");
        {
            Scene::Build inner(scene());  // a template instanced inside the level
            Create("Inner", &first).AddComponent<CallLog>(log, "inner");
        }
        EXPECT_TRUE(log.empty()) << "fields are still being set";
    }
    EXPECT_EQ(log, (CallList{"root.Awake", "root.OnEnable", "first.Awake", "first.OnEnable",
                             "inner.Awake", "inner.OnEnable", "second.Awake", "second.OnEnable"}));
}

// The scene visits a component only in the phases its type overrides, however the type
// declares the hook: public, protected or private, or inherited from a base of its own.
struct PhaseCounts : Component {
    int fixed = 0, updates = 0, lates = 0;
};
struct PrivateUpdate : PhaseCounts {
private:
    void Update() override { ++updates; }
};
struct ProtectedLate : PhaseCounts {
protected:
    void LateUpdate() override { ++lates; }
};
struct InheritsBoth : PrivateUpdate {
    void FixedUpdate() override { ++fixed; }
};
static_assert(PhasesOf<PhaseCounts>() == 0);
static_assert(PhasesOf<PrivateUpdate>() == kPhaseUpdate);
static_assert(PhasesOf<ProtectedLate>() == kPhaseLateUpdate);
static_assert(PhasesOf<InheritsBoth>() == (kPhaseFixedUpdate | kPhaseUpdate));

TEST_F(Lifecycle, EveryOverriddenPhaseHookIsCalledWhateverItsAccess) {
    GameObject& go = Create("Phases");
    std::vector<PhaseCounts*> parts{&go.AddComponent<PrivateUpdate>(),
                                    &go.AddComponent<ProtectedLate>(),
                                    &go.AddComponent<InheritsBoth>()};
    // Added without its type in view: visited in every phase, so nothing is missed.
    parts.push_back(static_cast<PhaseCounts*>(
        &go.AddComponent(std::unique_ptr<Component>(new InheritsBoth()))));
    Step(2, 0.02f);
    struct Expected {
        int fixed, updates, lates;
    };
    const Expected expected[] = {{0, 2, 0}, {0, 0, 2}, {2, 2, 0}, {2, 2, 0}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i]->fixed, expected[i].fixed);
        EXPECT_EQ(parts[i]->updates, expected[i].updates);
        EXPECT_EQ(parts[i]->lates, expected[i].lates);
    }
}

// Creates an object with a CallLog during its Update, once.
struct Spawner : Component {
    CallList* log = nullptr;
    bool inLate = false;
    bool done = false;
    void Update() override { Spawn(false); }
    void LateUpdate() override { Spawn(true); }
    void Spawn(bool late) {
        if (done || late != inLate) return;
        done = true;
        log->push_back("spawn");
        scene().CreateObject("Spawned").AddComponent<CallLog>(*log, "new");
    }
};

TEST_F(Lifecycle, ComponentCreatedDuringUpdateStartsBeforeLateUpdateOfThatFrame) {
    Step();
    auto& spawner = Create("Spawner").AddComponent<Spawner>();
    spawner.log = &log;
    Step();  // the spawner starts and spawns in its first Update
    EXPECT_EQ(log, (CallList{"spawn", "new.Awake", "new.OnEnable", "new.Start", "new.LateUpdate"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (CallList{"new.FixedUpdate", "new.Update", "new.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentCreatedDuringLateUpdateStartsAtTheNextFrame) {
    auto& spawner = Create("Spawner").AddComponent<Spawner>();
    spawner.log = &log;
    spawner.inLate = true;
    Step();
    EXPECT_EQ(log, (CallList{"spawn", "new.Awake", "new.OnEnable"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (CallList{"new.Start", "new.FixedUpdate", "new.Update", "new.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredAndTearsChildrenDownFirst) {
    auto& parent = Create("Parent");
    parent.AddComponent<CallLog>(log, "parent");
    auto& child = Create("Child", &parent);
    child.AddComponent<CallLog>(log, "child");
    Create("Grandchild", &child).AddComponent<CallLog>(log, "grandchild");
    auto& asleep = Create("Asleep", &parent);
    asleep.SetActive(false);
    asleep.AddComponent<CallLog>(log, "asleep");  // never woke: no callbacks at all
    Step();

    log.clear();
    scene().Destroy(parent);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene().FindByPath("/Parent/Child"), nullptr) << "already gone for lookups";
    EXPECT_EQ(parent.GetComponent<CallLog>(), nullptr);
    EXPECT_TRUE(child.IsDestroying());
    engine().Frame(0.02f);
    EXPECT_EQ(log, (CallList{"parent.FixedUpdate", "child.FixedUpdate", "grandchild.FixedUpdate",
                             "parent.Update", "child.Update", "grandchild.Update",
                             "parent.LateUpdate", "child.LateUpdate", "grandchild.LateUpdate",
                             "grandchild.OnDisable", "grandchild.OnDestroy", "child.OnDisable",
                             "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    auto& go = Create("Go");
    auto& first = go.AddComponent<CallLog>(log, "first");
    go.AddComponent<CallLog>(log, "second");
    Step();
    log.clear();
    scene().Destroy(first);
    EXPECT_EQ(go.GetComponent<CallLog>()->id, "second");
    Step(2, 0.02f);
    EXPECT_EQ(log, (CallList{"first.FixedUpdate", "second.FixedUpdate", "first.Update",
                             "second.Update", "first.LateUpdate", "second.LateUpdate",
                             "first.OnDisable", "first.OnDestroy", "second.FixedUpdate",
                             "second.Update", "second.LateUpdate"}));
    EXPECT_EQ(go.components().size(), 2u);  // the transform and "second"
}

TEST_F(Lifecycle, StartWaitsUntilTheComponentIsFirstEnabled) {
    auto& go = Create("Go");
    auto& late = go.AddComponent<CallLog>(log, "late");
    late.SetEnabled(false);  // before the first frame
    auto& sleeper = Create("Sleeper");
    sleeper.AddComponent<CallLog>(log, "sleeper");
    sleeper.SetActive(false);  // woke, but switched off before it started
    Step(2, 0.02f);
    EXPECT_EQ(log, (CallList{"late.Awake", "late.OnEnable", "late.OnDisable", "sleeper.Awake",
                             "sleeper.OnEnable", "sleeper.OnDisable"}));
    log.clear();
    late.SetEnabled(true);
    sleeper.SetActive(true);
    Step(1, 0.02f);
    EXPECT_EQ(log, (CallList{"late.OnEnable", "sleeper.OnEnable", "late.Start", "sleeper.Start",
                             "late.FixedUpdate", "sleeper.FixedUpdate", "late.Update",
                             "sleeper.Update", "late.LateUpdate", "sleeper.LateUpdate"}));
}

// Destroys another object from its OnDestroy, as a dying enemy may take its marker along.
struct TakesAlong : CallLog {
    using CallLog::CallLog;
    GameObject* other = nullptr;
    void OnDestroy() override {
        CallLog::OnDestroy();
        scene().Destroy(*other);
    }
};

TEST_F(Lifecycle, DestructionRequestedDuringTeardownHappensInTheSameFrame) {
    auto& marker = Create("Marker");
    marker.AddComponent<CallLog>(log, "marker");
    auto& enemy = Create("Enemy");
    enemy.AddComponent<TakesAlong>(log, "enemy").other = &marker;
    Step();
    log.clear();
    scene().Destroy(enemy);
    Step(1, 0.0f);
    EXPECT_EQ(log, (CallList{"marker.Update", "enemy.Update", "marker.LateUpdate",
                             "enemy.LateUpdate", "enemy.OnDisable", "enemy.OnDestroy",
                             "marker.OnDisable", "marker.OnDestroy"}));
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(Lifecycle, RefReadsNullOnceItsTargetIsDestroyedEvenWhenTheSlotIsReused) {
    auto& go = Create("Go");
    Ref<GameObject> object(go);
    Ref<CallLog> component(&go.AddComponent<CallLog>(log, "c"));
    Ref<Component> asBase = component;
    scene().Destroy(go);
    EXPECT_EQ(object.Get(), &go) << "alive until the end of the frame";
    Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(object.WasSet());

    // New objects take the freed slots; the old handles must not see them.
    for (int i = 0; i < 4; ++i) Create("New" + std::to_string(i)).AddComponent<CallLog>(log, "n");
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_EQ(asBase.Get(), nullptr);

    // A handle converted after its target died still knows it was set, and still reads null.
    Ref<Object> converted = component;
    EXPECT_TRUE(converted.WasSet());
    EXPECT_FALSE(converted);
}

// Lookups of systems are kept between frames: a system added later must still be found,
// the first one of a type must keep winning, and one asked for while the systems go must be
// one still there.
TEST_F(Lifecycle, SystemLookupsFollowTheSystemsAdded) {
    struct Other : EngineSystem {};
    struct Later : SystemLog {
        using SystemLog::SystemLog;
    };
    struct AsksOnTheWayOut : EngineSystem {
        Engine* engine = nullptr;
        bool* sawOther = nullptr;
        ~AsksOnTheWayOut() override { *sawOther = engine->GetSystem<Other>() != nullptr; }
    };
    EXPECT_EQ(engine().GetSystem<SystemLog>(), nullptr);
    auto& first = engine().AddSystem(std::make_unique<SystemLog>(log));
    EXPECT_EQ(engine().GetSystem<SystemLog>(), &first);
    EXPECT_EQ(engine().GetSystem<Other>(), nullptr);
    auto& other = engine().AddSystem(std::make_unique<Other>());
    EXPECT_EQ(engine().GetSystem<Other>(), &other) << "added after a lookup found none";
    engine().AddSystem(std::make_unique<Later>(log));
    EXPECT_EQ(engine().GetSystem<SystemLog>(), &first) << "the first of the type still wins";
    EXPECT_NE(engine().GetSystem<Later>(), nullptr);

    bool sawOther = true;
    auto& asks = engine().AddSystem(std::make_unique<AsksOnTheWayOut>());
    asks.engine = &engine();
    asks.sawOther = &sawOther;
    _engine.reset();
    EXPECT_TRUE(sawOther) << "systems go last first: Other, added before, is still there";
}

}  // namespace
}  // namespace tether::test
