/*
 * Drives one engine through a few frames of chosen length and checks what ran, and when. One
 * component writes its callbacks to a shared log, and another notes the frame number whenever its
 * routine resumes. The expected frame numbers count every Step() since the test began, so adding
 * or removing a Step shifts them.
 */
#include "engine/core/Reflect.h"
#include "tests/support/Fixture.h"

#include <string>
#include <vector>

namespace tether::test {
namespace {
std::vector<std::string> gLog;
struct Logger : Component {
    std::string id = "a";
    void Awake() override { gLog.push_back(id + ".Awake"); }
    void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
    void Start() override { gLog.push_back(id + ".Start"); }
    void FixedUpdate() override { gLog.push_back(id + ".FixedUpdate"); }
    void Update() override { gLog.push_back(id + ".Update"); }
    void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
    void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};
struct Waiter : Component {
    std::vector<int> frames;
    Routine Co_Run() {
        frames.push_back(time().frameCount);
        co_await WaitFrame{};
        frames.push_back(time().frameCount);
        co_await WaitSeconds{0.2};
        frames.push_back(time().frameCount);
    }
};
}  // namespace

TEST_F(EngineFixture, SmokeLifecycleAndRoutines) {
    gLog.clear();
    auto& go = Create("A");
    auto& l = go.AddComponent<Logger>();
    Step(1, 0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate",
                                              "a.Update", "a.LateUpdate"}));
    gLog.clear();
    Ref<Logger> ref(&l);
    scene().Destroy(go);
    // This shorter frame brings no FixedUpdate, and the destroyed object still gets Update and
    // LateUpdate because removal waits for the end of the frame.
    Step(1, 0.01f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);

    auto& w = Create("W").AddComponent<Waiter>();
    Step(1, 0.1f);
    w.StartRoutine(w.Co_Run());
    // Starting the routine runs its body at once, up to the first co_await, so frame 3 is recorded
    // without another Step.
    EXPECT_EQ(w.frames, std::vector<int>{3});
    Step(1, 0.1f);
    Step(1, 0.1f);
    EXPECT_EQ(w.frames, (std::vector<int>{3, 4}));
    // The 0.2 s wait begins in frame 4; frame 5 adds 0.1 s and frame 6 completes it.
    Step(1, 0.1f);
    EXPECT_EQ(w.frames, (std::vector<int>{3, 4, 6}));
}
}  // namespace tether::test
