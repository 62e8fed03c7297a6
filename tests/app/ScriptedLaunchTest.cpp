// The first level played headless through the shipped content and the real frame loop: a
// scripted stick launches the ball, and launches carry the player to the finish.
#include "app/Host.h"
#include "app/InputScript.h"
#include "app/Report.h"
#include "tests/app/HeadlessGameTest.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/camera/CameraMovement.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/player/BallFlyManager.h"
#include "game/gameplay/player/LaunchReadiness.h"
#include "game/gameplay/player/MoveComponent.h"
#include "game/gameplay/player/Player.h"
#include "game/gameplay/player/PlayerDashManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tether::app {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// What one frame of play looked like, read after the frame.
struct Sample {
    Vec3 player, ball, ballVelocity, ballSpin;
    bool ready = true;
    bool flying = false, dashing = false, preparing = false, running = false, invincible = false;
};

class ScriptedLaunchTest : public HeadlessGameTest {
protected:
    ScriptedLaunchTest() : HeadlessGameTest("launch") {}

    /// Starts the game headless from the entry scene, as the command line does; false (with
    /// the reason) when it cannot start or the script is refused.
    bool Start(const std::string& script) {
        if (!SetupHost(host) || !StartFirstScene(host)) {
            ADD_FAILURE() << "the game did not start";
            return false;
        }
        std::vector<std::string> errors;
        input = InputScript::Parse(script, "launch.yaml", errors);
        if (!input) ADD_FAILURE() << (errors.empty() ? "script refused" : errors.front());
        return input.has_value();
    }
    /// Runs the frames up to `last` (counted from 1, as the script counts them) and records
    /// each one once the level's player exists.
    void RunTo(int last) {
        while (frame < last) {
            ++frame;
            input->BeforeFrame(*host.engine);
            host.engine->Frame(kDt);
            Record();
        }
    }
    void Record() {
        game::Player* player = game::Player::Instance();
        auto* fly = host.engine->scene().FindObjectOfType<game::BallFlyManager>();
        auto* dash = game::PlayerDashManager::Instance();
        auto* move = game::MoveComponent::Instance();
        if (!player || !fly || !dash || !move) return;
        Sample s;
        s.player = player->transform().position();
        s.ball = fly->transform().position();
        s.ballVelocity = fly->GetComponent<Rigidbody>()->velocity();
        s.ballSpin = fly->GetComponent<Rigidbody>()->angularVelocity();
        if (auto* readiness = game::LaunchReadiness::Instance()) s.ready = readiness->IsReady();
        s.flying = fly->IsFlying();
        s.dashing = dash->IsInDash();
        s.preparing = dash->IsPreparing();
        s.running = move->IsMovementEnabled();
        s.invincible = player->Health() && player->Health()->Invincible().IsLocked();
        samples[frame] = s;
    }
    /// The first recorded frame in [from, to] where `test` holds; 0 when there is none.
    template <typename Test>
    int FirstFrame(int from, int to, Test test) const {
        for (int f = from; f <= to; ++f) {
            auto it = samples.find(f);
            if (it != samples.end() && test(it->second)) return f;
        }
        return 0;
    }
    const Sample& At(int f) { return samples.at(f); }
    nlohmann::json Report() { return MakeReport(*host.engine, HostReport(host)); }

    std::optional<InputScript> input;
    int frame = 0;
    std::map<int, Sample> samples;
};

float Horizontal(Vec3 v) {
    return glm::length(Vec2(v.x, v.z));
}

// The game scene arrives after the 1.5 s loading screen (frame 90 at 60 fps); the ball rests
// 2 m ahead (+z) of the player, so pulling the stick back (-z) is pulling away from it.
TEST_F(ScriptedLaunchTest, PullingAwayAndLettingGoLaunchesTheBallAndRunningReturns) {
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [0, -1]}
- {frame: 175, release: true}
- {frame: 330, stick: [1, 0]}
)"));
    RunTo(115);
    // The menu view: low and close behind the character.
    game::CameraMovement* camera = game::CameraMovement::Instance();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(samples.empty()) << "no player in the first level";
    const Vec3 menuOffset = camera->transform().position() - At(115).player;
    EXPECT_LT(menuOffset.y, 6.0f);
    EXPECT_LT(menuOffset.z, 0.0f);
    EXPECT_EQ(Report()["screenState"], "Start");

    RunTo(174);
    EXPECT_EQ(Report()["screenState"], "ActionPhase");
    const Sample pulled = At(174);
    EXPECT_NEAR(pulled.ball.z - pulled.player.z, 4.0f, 0.05f) << "held back on the leash";
    EXPECT_FALSE(pulled.flying || pulled.dashing || pulled.preparing);

    RunTo(420);
    // The release throws the character at the ball, and reaching it is the dash's strike.
    const int thrown = FirstFrame(175, 420, [](const Sample& s) { return s.preparing; });
    const int dashed = FirstFrame(175, 420, [](const Sample& s) { return s.dashing; });
    const int flew = FirstFrame(175, 420, [](const Sample& s) { return s.flying; });
    ASSERT_EQ(thrown, 175);
    ASSERT_GT(dashed, thrown);
    EXPECT_LT(dashed - thrown, 30) << "reached the ball within the preparation time";
    EXPECT_EQ(flew, dashed) << "the strike launches the ball in the same frame";
    EXPECT_TRUE(At(dashed).invincible);
    EXPECT_GT(Horizontal(At(flew + 1).ballVelocity), 15.0f);
    EXPECT_GT(At(flew + 1).ballVelocity.z, 0.0f) << "away from the character";

    // The dash ends shortly after the strike; running returns while the ball still flies.
    const int dashOver = FirstFrame(dashed, 420, [](const Sample& s) { return !s.dashing; });
    const int runs = FirstFrame(dashed, 420, [](const Sample& s) { return s.running; });
    ASSERT_GT(dashOver, 0);
    ASSERT_GT(runs, dashOver);
    EXPECT_LT((runs - dashed) * kDt, 1.0f);
    EXPECT_TRUE(At(runs).flying);
    EXPECT_FALSE(At(runs).invincible);

    // The flight dies down by itself: the ball travelled well down the field and rests.
    const int landed = FirstFrame(flew, 420, [](const Sample& s) { return !s.flying; });
    ASSERT_GT(landed, 0) << "the flight never ended";
    EXPECT_GE((landed - flew) * kDt, 2.0f - kDt);
    EXPECT_LT((landed - flew) * kDt, 4.0f);
    EXPECT_GT(At(landed).ball.z - pulled.ball.z, 8.0f);
    EXPECT_LT(Horizontal(At(landed).ballVelocity), 0.01f);
    // The character was thrown after the ball and is on its leash.
    EXPECT_GT(At(landed).player.z - pulled.player.z, 6.0f);
    EXPECT_LE(Horizontal(At(landed).ball - At(landed).player), 4.0f + 0.05f);

    // The camera has glided into the action view: high above and behind the character.
    ASSERT_TRUE(camera->IsCameraReady());
    const Vec3 actionOffset = camera->transform().position() - At(landed).player;
    EXPECT_GT(actionOffset.y, 10.0f);
    EXPECT_LT(actionOffset.z, -4.0f);

    // And the stick steers again.
    RunTo(345);
    EXPECT_GT(At(345).player.x - At(329).player.x, 1.0f);
}

TEST_F(ScriptedLaunchTest, ADashIntoTheStillFlyingBallEndsToo) {
    // The second release comes while the first flight is still dying down (the character
    // runs up to the rolling ball first): the dash cannot launch the ball again, yet it must
    // end and give the stick back.
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [0, -1]}
- {frame: 175, release: true}
- {frame: 240, stick: [0, 1]}
- {frame: 305, release: true}
)"));
    RunTo(420);
    const int dashed = FirstFrame(306, 420, [](const Sample& s) { return s.dashing; });
    ASSERT_GT(dashed, 0) << "the second throw did not reach the ball";
    EXPECT_TRUE(At(dashed - 1).flying) << "the first flight had ended before the strike";
    const int runs = FirstFrame(dashed, 420, [](const Sample& s) { return s.running; });
    ASSERT_GT(runs, 0) << "the dash never ended";
    EXPECT_FALSE(At(runs).dashing);
    EXPECT_FALSE(At(runs).invincible);
    EXPECT_EQ(Report()["refusedReleases"], 1) << "a release that cannot launch is told apart";
}

TEST_F(ScriptedLaunchTest, TwoLaunchesCarryThePlayerToTheFinish) {
    // Each launch rolls the ball some 14 m down the field, with the character on its leash.
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [0, -1]}
- {frame: 175, release: true}
- {frame: 335, stick: [0, -1]}
- {frame: 345, release: true}
- {frame: 460, stick: [0, 1]}
)"));
    RunTo(340);
    EXPECT_EQ(Report()["screenState"], "ActionPhase") << "won before reaching the pad";
    RunTo(600);
    nlohmann::json report = Report();
    EXPECT_EQ(report["screenState"], "Finish");
    EXPECT_EQ(report["levelNumber"], 1);
    EXPECT_EQ(report["coins"], 25);
    EXPECT_EQ(report["analyticsEvents"], 1) << "the win is reported once";
    EXPECT_EQ(input->failures(), 0);
}

TEST_F(ScriptedLaunchTest, TheNextLevelOpensAtItsOwnMenuViewAndFollowsItsOwnPlayer) {
    // Each level brings its camera with its player: after the win, the next level's view
    // rests behind its own player again instead of where the last one stopped following.
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [0, -1]}
- {frame: 175, release: true}
- {frame: 300, stick: [0, -1]}
- {frame: 320, release: true}
- {frame: 440, stick: [0, 1]}
- {frame: 600, release: true}
- {frame: 620, click: ContinueButton}
- {frame: 660, click: StartButton}
- {frame: 670, stick: [1, 0]}
)"));
    RunTo(600);
    ASSERT_EQ(Report()["screenState"], "Finish");
    const Vec3 lastView = game::CameraMovement::Instance()->transform().position();

    RunTo(650);
    EXPECT_EQ(Report()["levelNumber"], 1);
    EXPECT_EQ(Report()["screenState"], "Start");
    game::CameraMovement* camera = game::CameraMovement::Instance();
    ASSERT_NE(camera, nullptr);
    const Vec3 player = game::Player::Instance()->transform().position();
    const Vec3 menuOffset = camera->transform().position() - player;
    EXPECT_LT(menuOffset.y, 6.0f);
    EXPECT_LT(menuOffset.z, 0.0f);
    EXPECT_GT(glm::length(camera->transform().position() - lastView), 5.0f);

    RunTo(760);
    ASSERT_TRUE(camera->IsCameraReady());
    const Vec3 moved = game::Player::Instance()->transform().position();
    EXPECT_GT(moved.x - player.x, 1.0f) << "the stick steers the new player";
    const Vec3 actionOffset = camera->transform().position() - moved;
    EXPECT_GT(actionOffset.y, 10.0f);
    EXPECT_NEAR(actionOffset.x, 0.0f, 1.0f) << "the view follows the new player sideways";
}

TEST_F(ScriptedLaunchTest, ALaunchIntoTheBorderReboundsOffIt) {
    // Standing east of the ball, the launch goes west into the field's left border.
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [1, 0.5]}
- {frame: 175, release: true}
)"));
    RunTo(330);
    const int flew = FirstFrame(175, 330, [](const Sample& s) { return s.flying; });
    ASSERT_GT(flew, 0);
    EXPECT_LT(At(flew + 1).ballVelocity.x, -15.0f);
    const int back = FirstFrame(flew, 330, [](const Sample& s) { return s.ballVelocity.x > 0; });
    ASSERT_GT(back, 0) << "the ball never came back off the wall";
    EXPECT_LT(At(back).ball.x, -6.5f) << "turned at the wall, not before";
    EXPECT_LT(Horizontal(At(back).ballVelocity), Horizontal(At(back - 1).ballVelocity));
    EXPECT_TRUE(At(back).flying);
    for (const auto& [f, s] : samples)
        EXPECT_GT(s.ball.x, -8.5f) << "went through the wall at frame " << f;
}

TEST_F(ScriptedLaunchTest, TheBallLiftsRollsOnAndItsFlightEndsByItself) {
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [0, -1]}
- {frame: 175, release: true}
)"));
    RunTo(480);
    const int flew = FirstFrame(175, 480, [](const Sample& s) { return s.flying; });
    ASSERT_GT(flew, 0);
    float top = 0.0f;
    for (int f = flew; f < flew + 30; ++f) top = std::max(top, At(f).ball.y);
    EXPECT_GT(top, 0.5f + 0.3f) << "the launch lifts the ball visibly off the ground";

    // Rolling, not skidding: well after landing the ball still moves and spins.
    const Sample later = At(flew + static_cast<int>(1.5f / kDt));
    EXPECT_TRUE(later.flying);
    EXPECT_GT(Horizontal(later.ballVelocity), 0.5f) << "the ball stopped dead before 1.5 s";
    EXPECT_GT(glm::length(later.ballSpin), 1.0f) << "the ball slides instead of rolling";

    // The flight dies down by itself, about when a flight may end at the earliest.
    const int ended = FirstFrame(flew, 480, [](const Sample& s) { return !s.flying; });
    ASSERT_GT(ended, 0) << "the ball rolls on forever";
    EXPECT_GE((ended - flew) * kDt, 2.0f - kDt);
    EXPECT_LT((ended - flew) * kDt, 3.0f);
    EXPECT_LT(Horizontal(At(ended).ballVelocity), 0.01f);
    EXPECT_EQ(Report()["launches"], 1);
    EXPECT_EQ(Report()["refusedReleases"], 0);
}

TEST_F(ScriptedLaunchTest, AReleaseWhileTheBallFliesIsRefusedAndTheNextOneLaunches) {
    // The second release comes while the ball still rolls: it cannot launch, and the arrow
    // says so; the third comes once the flight is over and launches again.
    ASSERT_TRUE(Start(R"(
- {frame: 120, click: StartButton}
- {frame: 130, stick: [0, -1]}
- {frame: 175, release: true}
- {frame: 250, stick: [0, -1]}
- {frame: 265, release: true}
- {frame: 370, stick: [0, -1]}
- {frame: 395, release: true}
)"));
    RunTo(264);
    EXPECT_FALSE(At(264).ready) << "the arrow shows no launch is possible while the ball flies";
    auto* readiness = game::LaunchReadiness::Instance();
    ASSERT_NE(readiness, nullptr);
    RunTo(270);
    EXPECT_EQ(Report()["refusedReleases"], 1);
    EXPECT_NE(readiness->ShakeOffset(), 0.0f) << "the refusal shakes the arrow";
    RunTo(394);
    EXPECT_TRUE(At(394).ready) << "ready again once the flight is over";
    EXPECT_EQ(Report()["launches"], 1);

    RunTo(480);
    const int again = FirstFrame(395, 480, [](const Sample& s) { return s.flying; });
    EXPECT_GT(again, 0) << "the release after the flight did not launch";
    EXPECT_EQ(Report()["launches"], 2);
    EXPECT_EQ(Report()["refusedReleases"], 1);
    EXPECT_EQ(readiness->ShakeOffset(), 0.0f);
}

}  // namespace
}  // namespace tether::app
