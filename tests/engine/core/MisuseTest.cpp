// Misuse of the engine is reported through the replaceable assert handler instead of
// corrupting the scene: each case below must report once, and leave the scene usable.
#include "tests/support/Fixture.h"

#include "engine/core/Assert.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace tether::test {
namespace {

struct Idle : Component {};

Routine Co_Nothing() { co_return; }

class Misuse : public EngineFixture {
protected:
    // Runs `misuse` with a handler that records instead of failing the test.
    std::vector<std::string> Reports(const std::function<void()>& misuse) {
        std::vector<std::string> reports;
        AssertHandler previous = SetAssertHandler(
            [&reports](const char*, const std::string& message, const char*, int) {
                reports.push_back(message);
            });
        misuse();
        SetAssertHandler(previous);
        return reports;
    }
};

TEST_F(Misuse, IsReportedOnceAndTheSceneStaysUsable) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> misuse;
        const char* reportHas;
    };
    const Case cases[] = {
        {"enabling a component on no object",
         [](Scene&) {
             Idle loose;
             loose.SetEnabled(false);
         },
         "on no object"},
        {"a routine of a component on no object",
         [](Scene&) {
             Idle loose;
             EXPECT_FALSE(loose.StartRoutine(Co_Nothing()));
         },
         "on no object"},
        {"removing an object's transform",
         [](Scene& scene) {
             GameObject& go = scene.CreateObject("Kept");
             scene.Destroy(go.transform());
         },
         "transform"},
        {"an owned subscription without its owner",
         [](Scene&) {
             Event<> event;
             event.Subscribe(nullptr, [] {});
         },
         "owner"},
        {"a live list of a type that keeps none",
         [](Scene& scene) { EXPECT_TRUE(scene.LiveComponents<Idle>().empty()); },
         "live list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reports = Reports([&] { c.misuse(scene()); });
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(c.reportHas), std::string::npos) << reports[0];
    }
    Step();
    EXPECT_NE(scene().FindByName("Kept"), nullptr);
}

// A listener reached during a teardown may add a component to the dying object: it must not
// wake, nor stay listed in the scene once its object's memory is gone.
struct AddsOnDestroy : Component {
    void OnDestroy() override { gameObject().AddComponent<Ticking>(); }
    struct Ticking : Component {
        void Awake() override { ADD_FAILURE() << "woke on an object being torn down"; }
        void Update() override { ADD_FAILURE() << "updated after its object was torn down"; }
    };
};

TEST_F(EngineFixture, AComponentAddedDuringTeardownGoesWithItsObject) {
    GameObject& dying = Create("Dying");
    dying.AddComponent<AddsOnDestroy>();
    scene().Destroy(dying);
    Step(3);
    EXPECT_EQ(scene().FindByName("Dying"), nullptr);
}

}  // namespace
}  // namespace tether::test
