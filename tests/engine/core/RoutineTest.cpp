// Routines: the first step inside the starting call, resumption under time scale, stopping,
// and the end of a routine with its object.
#include "tests/support/Fixture.h"

#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tether::test {
namespace {

using Routines = EngineFixture;

// Sets a flag when the coroutine frame that owns it is destroyed.
struct FrameGuard {
    // Shared with the test, which can still read the flag after the frame and its component are
    // gone.
    std::shared_ptr<bool> destroyed;
    ~FrameGuard() {
        // An empty pointer is allowed and means that nobody is watching.
        if (destroyed) *destroyed = true;
    }
};

// Starts a routine chosen by the test and records what happens around it. Routines write to the
// same log and frame list, so the order of entries shows whether a step ran inside the starting
// call or later.
struct Runner : Component {
    std::vector<std::string> log;
    std::vector<int> resumedFrames;
    // Must be set before Begin runs, since calling an empty std::function throws. Tests that start
    // routines by hand switch startInStart off instead.
    std::function<Routine(Runner&)> make;
    RoutineHandle handle;
    bool startInStart = true;

    void Start() override {
        if (startInStart) Begin();
    }
    void Begin() {
        log.push_back("before");
        // The first step runs inside StartRoutine, so the handle is assigned only after that step
        // has finished.
        handle = StartRoutine(make(*this));
        log.push_back("after");
    }
};

enum class Kind { Frame, Scaled, Unscaled };

// Records the frame of its first step and the frame in which it resumes, so a finished run leaves
// two entries and a waiting one leaves one. The runner is held by reference and must outlive the
// routine.
Routine WaitOnce(Runner& r, Kind kind, double seconds) {
    r.log.push_back("first step");
    r.resumedFrames.push_back(r.time().frameCount);
    switch (kind) {
        case Kind::Frame:
            co_await WaitFrame{};
            break;
        case Kind::Scaled:
            co_await WaitSeconds{seconds};
            break;
        case Kind::Unscaled:
            co_await WaitRealSeconds{seconds};
            break;
    }
    r.resumedFrames.push_back(r.time().frameCount);
}

TEST_F(Routines, FirstStepRunsInsideTheStartingCallAndWaitsFollowTheTimeScale) {
    // Frames of 0.05 s; the routine starts in frame 1 (from Start). -1: still waiting.
    struct Case {
        const char* what;
        float scale;
        Kind kind;
        double seconds;
        // Counted from frame 1. A wait of 0.2 s needs 4 frames of 0.05 s and ends in frame 5; at
        // half speed each frame adds 0.025 s, so 8 frames are needed and it ends in frame 9. A
        // wait of zero seconds still gives up the current frame and ends in frame 2.
        int resumeFrame;
    } cases[] = {
        {"a frame", 1.0f, Kind::Frame, 0, 2},
        {"a frame while paused", 0.0f, Kind::Frame, 0, 2},
        {"0.2 s", 1.0f, Kind::Scaled, 0.2, 5},
        {"0.2 s at half speed", 0.5f, Kind::Scaled, 0.2, 9},
        {"0.2 s while paused", 0.0f, Kind::Scaled, 0.2, -1},
        {"0.2 real s", 1.0f, Kind::Unscaled, 0.2, 5},
        {"0.2 real s at half speed", 0.5f, Kind::Unscaled, 0.2, 5},
        {"0.2 real s while paused", 0.0f, Kind::Unscaled, 0.2, 5},
        {"no wait at all", 1.0f, Kind::Scaled, 0.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine per row restarts the frame count and keeps one row's time scale out of the
        // next.
        Engine engine;
        engine.time().timeScale = c.scale;
        auto& runner = engine.scene().CreateObject("R").AddComponent<Runner>();
        runner.make = [&c](Runner& r) { return WaitOnce(r, c.kind, c.seconds); };
        // Frame 1 calls Start, which begins the routine.
        engine.Frame(0.05f);
        EXPECT_EQ(runner.log, (std::vector<std::string>{"before", "first step", "after"}));
        EXPECT_TRUE(runner.IsRoutineRunning(runner.handle));
        // Runs far past the latest expected frame, 9, so a routine that still waits here is taken
        // as stuck for good.
        for (int frame = 2; frame <= 40; ++frame) engine.Frame(0.05f);
        if (c.resumeFrame < 0) {
            EXPECT_EQ(runner.resumedFrames, std::vector<int>{1});
            EXPECT_TRUE(runner.IsRoutineRunning(runner.handle));
        } else {
            EXPECT_EQ(runner.resumedFrames, (std::vector<int>{1, c.resumeFrame}));
            EXPECT_FALSE(runner.IsRoutineRunning(runner.handle));
        }
    }
}

TEST_F(Routines, ScaledWaitResumesWhenTimeRunsAgain) {
    auto& runner = Create("R").AddComponent<Runner>();
    runner.make = [](Runner& r) { return WaitOnce(r, Kind::Scaled, 0.1); };
    Step(1, 0.05f);
    engine().time().timeScale = 0.0f;
    // Frames 2 to 21 pass with scaled time standing still, so none of the 0.1 s is used up.
    Step(20, 0.05f);
    EXPECT_EQ(runner.resumedFrames, std::vector<int>{1});
    engine().time().timeScale = 1.0f;
    Step(2, 0.05f);
    // Frames 22 and 23 add 0.05 s each, which completes the wait in frame 23.
    EXPECT_EQ(runner.resumedFrames, (std::vector<int>{1, 23}));
}

Routine FinishAtOnce(Runner& r) {
    r.log.push_back("first step");
    // Without this statement the function would not be a coroutine at all.
    co_return;
}

TEST_F(Routines, RoutineThatNeverWaitsLeavesNoHandle) {
    auto& runner = Create("R").AddComponent<Runner>();
    runner.make = FinishAtOnce;
    Step();
    EXPECT_EQ(runner.log, (std::vector<std::string>{"before", "first step", "after"}));
    // The routine is over before StartRoutine returns, so there is nothing left to refer to and
    // the handle is empty.
    EXPECT_FALSE(runner.handle);
    EXPECT_FALSE(runner.IsRoutineRunning(runner.handle));
}

// Never finishes by itself, so the guard's flag turns true only when the frame is destroyed from
// outside. It waits before it records, so starting it adds no entry.
Routine Forever(Runner& r, std::shared_ptr<bool> destroyed) {
    FrameGuard guard{std::move(destroyed)};
    for (;;) {
        co_await WaitFrame{};
        r.resumedFrames.push_back(r.time().frameCount);
    }
}

TEST_F(Routines, StopRoutineEndsOnlyThatRoutine) {
    auto firstGone = std::make_shared<bool>(false);
    auto secondGone = std::make_shared<bool>(false);
    auto& runner = Create("R").AddComponent<Runner>();
    // No factory is set in this test, so Start must not call Begin.
    runner.startInStart = false;
    RoutineHandle first = runner.StartRoutine(Forever(runner, firstGone));
    RoutineHandle second = runner.StartRoutine(Forever(runner, secondGone));
    Step();
    // Both routines began before the first frame, so their first wait ends in frame 1.
    EXPECT_EQ(runner.resumedFrames, (std::vector<int>{1, 1}));
    runner.StopRoutine(first);
    EXPECT_TRUE(*firstGone) << "the coroutine frame is released";
    EXPECT_FALSE(runner.IsRoutineRunning(first));
    EXPECT_TRUE(runner.IsRoutineRunning(second));
    Step();
    // Only the second routine adds an entry for frame 2.
    EXPECT_EQ(runner.resumedFrames, (std::vector<int>{1, 1, 2}));
    runner.StopRoutine(first);  // stale: nothing happens
    runner.StopRoutine({});
    EXPECT_TRUE(runner.IsRoutineRunning(second));
    // Another component cannot stop this one's routine with a handle it was given.
    auto& other = Create("O").AddComponent<Runner>();
    other.StopRoutine(second);
    EXPECT_TRUE(runner.IsRoutineRunning(second));
}

struct DeactivationCase {
    const char* what;
    std::function<void(GameObject& self, GameObject& parent, Runner& r)> act;
    // Whether the action must end the routine and release its frame at once, without waiting for
    // another frame.
    bool stops;
};

TEST_F(Routines, DeactivationStopsAllRoutinesButDisablingTheComponentDoesNot) {
    const DeactivationCase cases[] = {
        {"object deactivated", [](GameObject& s, GameObject&, Runner&) { s.SetActive(false); },
         true},
        {"parent deactivated", [](GameObject&, GameObject& p, Runner&) { p.SetActive(false); },
         true},
        {"component disabled", [](GameObject&, GameObject&, Runner& r) { r.SetEnabled(false); },
         false},
        {"stop all", [](GameObject&, GameObject&, Runner& r) { r.StopAllRoutines(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& parent = engine.scene().CreateObject("Parent");
        auto& self = engine.scene().CreateObject("Self", &parent.transform());
        auto& runner = self.AddComponent<Runner>();
        runner.startInStart = false;
        auto gone = std::make_shared<bool>(false);
        RoutineHandle h = runner.StartRoutine(Forever(runner, gone));
        engine.Frame(0.02f);
        c.act(self, parent, runner);
        EXPECT_EQ(*gone, c.stops);
        EXPECT_EQ(runner.IsRoutineRunning(h), !c.stops);
        // Turning everything back on does not bring a stopped routine back.
        parent.SetActive(true);
        self.SetActive(true);
        runner.SetEnabled(true);
        engine.Frame(0.02f);
        engine.Frame(0.02f);
        // A stopped routine keeps its single entry from frame 1. With the component merely
        // disabled and enabled again, frames 2 and 3 add one each, giving 3.
        EXPECT_EQ(runner.resumedFrames.size(), c.stops ? 1u : 3u);
    }
}

TEST_F(Routines, DestroyEndsTheRoutinesOfEveryComponentBelow) {
    auto& parent = Create("Parent");
    auto& child = Create("Child", &parent);
    auto& runner = child.AddComponent<Runner>();
    runner.startInStart = false;
    // Held by the test as well, because the runner no longer exists when the flag is read at the
    // end.
    auto gone = std::make_shared<bool>(false);
    runner.StartRoutine(Forever(runner, gone));
    Step();
    scene().Destroy(parent);
    EXPECT_FALSE(*gone) << "runs to the end of the frame";
    Step();
    EXPECT_TRUE(*gone);
}

// Counts its steps in memory that outlives the component.
Routine CountSteps(std::shared_ptr<int> steps) {
    for (;;) {
        // Counts before the first wait, so even a step run inside the starting call would show up.
        ++*steps;
        co_await WaitFrame{};
    }
}

// A parent's OnDestroy reaching a child component that is already torn down in the same flush.
struct LateCaller : Component {
    Ref<Component> target;
    std::shared_ptr<int> steps = std::make_shared<int>(0);
    RoutineHandle started;
    void OnDestroy() override {
        // The reference may already be empty, in which case no start is attempted. Otherwise the
        // start reaches a component that was torn down and must be turned away.
        if (Component* c = target.Get()) started = c->StartRoutine(CountSteps(steps));
    }
};

TEST_F(Routines, NoRoutineStartsOnAnInactiveOrTornDownComponent) {
    auto steps = std::make_shared<int>(0);
    auto& sleeping = Create("Sleeping");
    auto& idle = sleeping.AddComponent<Runner>();
    idle.startInStart = false;
    sleeping.SetActive(false);
    // The refusal shows as an empty handle. Building the Routine argument does not run its body,
    // or the count below would be 1.
    EXPECT_FALSE(idle.StartRoutine(CountSteps(steps)));
    EXPECT_EQ(*steps, 0) << "not even the first step runs";

    // Children are torn down first: the child is gone when the parent's OnDestroy calls it.
    auto& parent = Create("Parent");
    auto& caller = parent.AddComponent<LateCaller>();
    auto& child = Create("Child", &parent);
    auto& runner = child.AddComponent<Runner>();
    runner.startInStart = false;
    caller.target = &runner;
    Step();
    // Copied now because the caller is destroyed with its object in the steps that follow.
    auto lateSteps = caller.steps;
    scene().Destroy(parent);
    Step(3);  // nothing may resume on freed memory (the sanitizer build checks this too)
    EXPECT_EQ(*lateSteps, 0);
}

// A routine that switches its own object off, or stops itself, while it runs.
struct SelfStopper : Component {
    std::function<void(SelfStopper&)> act;
    std::vector<std::string> log;
    RoutineHandle handle;
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);
    // A member coroutine: its frame keeps only the this pointer, so the component has to outlive
    // it. The argument chooses whether the action runs inside the starting call or in a later
    // frame.
    Routine Co_Run(bool actInFirstStep) {
        FrameGuard guard{gone};
        if (!actInFirstStep) co_await WaitFrame{};
        log.push_back("act");
        act(*this);
        // Reached even after the routine was stopped, since code that is running cannot be cut off
        // in the middle; the end takes effect at the wait below.
        log.push_back("after act");
        co_await WaitFrame{};
        // Must never be reached; its absence from the log is what the test checks.
        log.push_back("resumed");
    }
};

TEST_F(Routines, RoutineCanEndItselfWhileItRuns) {
    struct Case {
        const char* what;
        std::function<void(SelfStopper&)> act;
        bool inFirstStep;
    } cases[] = {
        {"deactivates its object", [](SelfStopper& s) { s.gameObject().SetActive(false); }, false},
        {"deactivates in its first step", [](SelfStopper& s) { s.gameObject().SetActive(false); },
         true},
        {"stops all", [](SelfStopper& s) { s.StopAllRoutines(); }, false},
        {"stops itself", [](SelfStopper& s) { s.StopRoutine(s.handle); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& stopper = engine.scene().CreateObject("S").AddComponent<SelfStopper>();
        auto gone = stopper.gone;
        stopper.act = c.act;
        // The handle is assigned only when StartRoutine returns, so the row that stops itself by
        // handle has to act after the first wait. In the first step the handle would still be
        // empty.
        stopper.handle = stopper.StartRoutine(stopper.Co_Run(c.inFirstStep));
        for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
        EXPECT_TRUE(*gone) << "the routine ended at its next wait";
        // The component is not destroyed in any of these rows, so its log can still be read here.
        EXPECT_EQ(stopper.log, (std::vector<std::string>{"act", "after act"}));
        EXPECT_FALSE(stopper.IsRoutineRunning(stopper.handle));
    }
}

Routine WaitForFlag(Runner& r, const bool* flag) {
    // The lambda copies the pointer, not the value, so it sees later changes; the flag must stay
    // alive for as long as the routine waits.
    co_await WaitUntil{[flag] { return *flag; }};
    r.resumedFrames.push_back(r.time().frameCount);
}

TEST_F(Routines, WaitUntilResumesOnTheFirstFrameItsConditionHolds) {
    bool flag = false;
    auto& runner = Create("R").AddComponent<Runner>();
    runner.startInStart = false;
    runner.StartRoutine(WaitForFlag(runner, &flag));
    Step(3);
    EXPECT_TRUE(runner.resumedFrames.empty());
    flag = true;
    Step(2);
    // Frames 1 to 3 find the flag false. Frame 4 is the first to see it true, and frame 5 adds
    // nothing because the routine has ended.
    EXPECT_EQ(runner.resumedFrames, std::vector<int>{4});
}

}  // namespace
}  // namespace tether::test
