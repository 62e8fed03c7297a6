// The first tutorial played headless through the shipped content: the prompts come up one
// lesson at a time, in the order a newcomer needs them, and leave when their lesson is done.
#include "app/Host.h"
#include "app/InputScript.h"
#include "app/Report.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tether::app {
namespace {

class TutorialRunTest : public HeadlessGameTest {
protected:
    TutorialRunTest() : HeadlessGameTest("tutorial_run") {}

    bool Start(const std::string& script) {
        if (!SetupHost(host) || !StartFirstScene(host)) return false;
        std::vector<std::string> errors;
        input = InputScript::Parse(script, "tutorial.yaml", errors);
        EXPECT_TRUE(input) << (errors.empty() ? "script refused" : errors.front());
        return input.has_value();
    }
    /// The prompts on screen now, by name, in the screen's order.
    std::string ShownPrompts() {
        GameObject* screen = host.engine->scene().FindByPath("/UI/Tutorial");
        if (!screen || !screen->activeInHierarchy()) return "";
        std::string shown;
        for (Transform* child : screen->transform().children())
            if (child->gameObject().activeSelf())
                shown += (shown.empty() ? "" : "+") + child->gameObject().name();
        return shown;
    }

    std::optional<InputScript> input;
};

TEST_F(TutorialRunTest, ThePromptsOfTheFirstTutorialComeAndGoInOrder) {
    // Pull back and hold (the running lesson counts the held stick), let go once the launch
    // prompt is up, launch again, then walk onto the pad.
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [0, -1]}
- {frame: 290, release: true}
- {frame: 415, stick: [0, -1]}
- {frame: 435, release: true}
- {frame: 555, stick: [0, 1]}
)"));
    std::vector<std::string> sequence;
    std::vector<int> changedAt;
    std::string last;
    for (int frame = 1; frame <= 800; ++frame) {
        input->BeforeFrame(*host.engine);
        host.engine->Frame(1.0f / 60.0f);
        std::string now = ShownPrompts();
        if (now != last) {
            sequence.push_back(now);
            changedAt.push_back(frame);
            last = now;
        }
    }
    const std::vector<std::string> expected = {
        "MoveText+MoveHand",  // the action phase starts
        "CheckMark",          // 1.5 s of steering
        "PullText",           // the launch lesson
        "CheckMark",          // the first release after it
        "ReachFinish",        // on to the pad
        "",                   // the pad reached: the win screen, no prompt
    };
    ASSERT_EQ(sequence, expected);
    EXPECT_EQ(changedAt[0], 120) << "the prompts come with the action phase";
    EXPECT_GE(changedAt[1] - 130, 90) << "after 1.5 s of running, not before";
    EXPECT_LT(changedAt[2], 290) << "the launch prompt is up before the release";
    EXPECT_EQ(changedAt[3], 290) << "the release completes the launch lesson at once";
    EXPECT_EQ(MakeReport(*host.engine, HostReport(host))["screenState"], "Finish");
    EXPECT_EQ(input->failures(), 0);
}

}  // namespace
}  // namespace tether::app
