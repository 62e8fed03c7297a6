// Clip events call an operation of a component beside the animator through the type
// registry: on the frame whose time span reaches the event, once per pass of the clip,
// however large the frame.
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "tests/support/Fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tether::test {

/// Records the frame of each release, as a shooter's animation would call it.
class ShotRecorder : public Component {
public:
    std::vector<int> frames;
    void OnShoot() { frames.push_back(time().frameCount); }
    TETHER_BINDING(ShotRecorder) { TETHER_OP(OnShoot); }
};
TETHER_REGISTER_COMPONENT(ShotRecorder, Component)

namespace {

class ClipEventTest : public EngineFixture {
protected:
    ClipEventTest() {
        engine().time().maximumDeltaTime = 2.0f;
        Scene::Build build(scene());
        GameObject& boss = Create("Boss");
        recorder = &boss.AddComponent<ShotRecorder>();
        animator = &boss.AddComponent<Animator>();
        AnimatorState shoot;
        shoot.name = "Shoot";
        shoot.clip.length = 1.0f;
        shoot.clip.events = {{0.5f, "OnShoot"}};
        AnimatorState loop = shoot;
        loop.name = "ShootLoop";
        loop.clip.loop = true;
        AnimatorLayer layer;
        layer.states = {shoot, loop};
        animator->_controller.layers = {layer};
    }
    ShotRecorder* recorder;
    Animator* animator;
};

TEST_F(ClipEventTest, TheEventFiresOnceOnTheFrameThatReachesIt) {
    struct Case {
        float dt;
        int frame;  // the first frame whose end reaches 0.5 s of the clip
    };
    for (Case c : {Case{0.125f, 4}, Case{0.25f, 2}, Case{0.7f, 1}, Case{1.5f, 1}}) {
        SCOPED_TRACE(c.dt);
        recorder->frames.clear();
        animator->Play("Shoot", 0);
        const int start = engine().time().frameCount;
        Step(12, c.dt);
        ASSERT_EQ(recorder->frames.size(), 1u);
        EXPECT_EQ(recorder->frames[0] - start, c.frame);
    }
}

TEST_F(ClipEventTest, ALoopingClipFiresOncePerLapEvenWhenAFrameSkipsLaps) {
    Step();
    animator->Play("ShootLoop", 0);
    Step(10, 0.2f);  // two laps
    EXPECT_EQ(recorder->frames.size(), 2u);
    Step(1, 1.9f);  // from 0 s of a lap to 0.9 s of the next one: both crossings count
    EXPECT_EQ(recorder->frames.size(), 4u);
}

TEST_F(ClipEventTest, AnEventWithoutAnOperationIsNamedOnceAndSkipped) {
    Step();
    animator->controller().layers[0].states[1].clip.events.push_back({0.6f, "OnShot"});
    LogCapture capture;
    animator->Play("ShootLoop", 0);
    Step(30, 0.1f);  // three laps
    EXPECT_EQ(recorder->frames.size(), 3u);
    EXPECT_TRUE(capture.Contains("OnShot"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(ClipEventTest, ALoopPlayedBackwardsWrapsToItsEnd) {
    Step();
    animator->controller().layers[0].states[1].speed = -1.0f;
    animator->Play("ShootLoop", 0);
    Step(3, 0.1f);
    EXPECT_NEAR(animator->CurrentStateTime(), 0.7f, 1e-5f);
}

}  // namespace
}  // namespace tether::test
