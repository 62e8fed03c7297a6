// The gate and destructibles lessons played the way a person plays them, headless through the
// whole game: the game scene picks the stored level, the start button is pressed, the stick
// aims the player behind the ball and lets go, and the launched ball does the rest.
#include "tests/content/ContentDir.h"

#include "app/Host.h"
#include "app/InputScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/player/LaunchReadiness.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIState.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tether::test {
namespace {

class LessonsTest : public ::testing::Test {
protected:
    LessonsTest()
        : _dir(std::filesystem::temp_directory_path() /
               ("tether_launch_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~LessonsTest() override { std::filesystem::remove_all(_dir); }

    /// Starts the game scene headless with the stored level `level`.
    bool StartGame(int level) {
        Prefs(_dir).SetInt("Level", level);
        _host.contentDir = ContentDir();
        _host.options.headless = true;
        _host.options.scene = "game";
        _host.options.prefs = _dir.string();
        return SetupHost(_host) && StartFirstScene(_host);
    }
    /// Plays `frames` frames of the script (1/60 s each).
    void Play(app::InputScript& script, int frames) {
        for (int i = 0; i < frames; ++i) {
            script.BeforeFrame(*_host.engine);
            _host.engine->Frame(1.0f / 60.0f);
        }
    }
    /// The start button, then (unless `stick` is empty) the stick held at `stick` from
    /// frame 30 until `releaseFrame`.
    static app::InputScript Launch(const std::string& stick = {}, int releaseFrame = 0) {
        std::string text = "- {frame: 10, click: /UI/Start/StartButton}\n";
        if (!stick.empty())
            text += "- {frame: 30, stick: " + stick +
                    "}\n- {frame: " + std::to_string(releaseFrame) + ", release: true}\n";
        std::vector<std::string> errors;
        auto script = app::InputScript::Parse(text, "launch.yaml", errors);
        EXPECT_TRUE(script) << errors.front();
        return script ? std::move(*script) : app::InputScript{};
    }
    GameObject* Find(const std::string& path) { return _host.engine->scene().FindByPath(path); }
    /// Whether a walker finds a complete way from `from` to the object at `to`.
    bool WalkerReaches(GameObject* from, const std::string& to) {
        NavMeshPath path;
        return NavMesh::Of(*_host.engine)->CalculatePath(from->transform().position(),
                                                         Find(to)->transform().position(), path);
    }
    int Layer(const char* name) { return _host.engine->project().NameToLayer(name); }

    std::filesystem::path _dir;
    app::Host _host;
};

TEST_F(LessonsTest, TheBallStrikingTheLeverOpensTheGate) {
    ASSERT_TRUE(StartGame(1)) << "the game did not start";
    // Stepped out to the right of the ball, so the ball flies off the path at the lever.
    app::InputScript script = Launch("[1, 0.035]", 53);
    Play(script, 5);
    GameObject* gate = Find("/Tutorial2/Gate");
    GameObject* lever = Find("/Tutorial2/Lever/Pivot");
    ASSERT_NE(gate, nullptr) << "the stored level number picks the gate lesson";
    ASSERT_NE(lever, nullptr);
    Transform& cloth = Find("/Tutorial2/Flag/Cloth")->transform();
    const float lowered = cloth.position().y;
    const Quat off = lever->transform().rotation();

    GameObject* player = Find("/Tutorial2/PlayerRig/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(WalkerReaches(player, "/Tutorial2/FinishPad")) << "the closed gate bars walkers";

    Play(script, 50);
    EXPECT_FLOAT_EQ(gate->transform().position().y, 1.0f) << "closed until the lever is struck";
    Play(script, 300);
    EXPECT_TRUE(WalkerReaches(player, "/Tutorial2/FinishPad")) << "the sunk gate lets them by";
    EXPECT_EQ(script.failures(), 0);
    EXPECT_GT(math::Angle(lever->transform().rotation(), off), 1.0f) << "the lever was thrown";
    EXPECT_FLOAT_EQ(gate->transform().position().y, -2.0f) << "sunk to its open height";
    EXPECT_GT(cloth.position().y, lowered + 1.0f) << "the opened gate raises the flag";
}

TEST_F(LessonsTest, PullBackAndReleaseBreaksTheWallAndClearsTheWay) {
    ASSERT_TRUE(StartGame(2)) << "the game did not start";
    // Pulled straight back from the ball and let go: the ball flies up the path.
    app::InputScript script = Launch("[0, -1]", 42);
    Play(script, 5);
    GameObject* wall = Find("/Tutorial3/BreakableWall");
    ASSERT_NE(wall, nullptr) << "the stored level number picks the destructibles lesson";
    std::vector<Ref<GameObject>> pieces;
    for (Transform* child : wall->transform().children()) pieces.emplace_back(&child->gameObject());
    ASSERT_EQ(pieces.size(), 8u);
    Ref<GameObject> chunk(Find("/Tutorial3/Rubble/Chunk1"));
    Transform& cloth = Find("/Tutorial3/Flag/Cloth")->transform();
    GameObject* player = Find("/Tutorial3/PlayerRig/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(WalkerReaches(player, "/Tutorial3/FinishPad")) << "the whole wall bars walkers";
    const float lowered = cloth.position().y;

    // The wall stands whole until the ball, launched at the release, strikes it.
    auto thrown = [&] {
        int n = 0;
        for (auto& piece : pieces) n += piece && piece->layer() == Layer("Trash") ? 1 : 0;
        return n;
    };
    int frame = 5;
    while (frame < 150 && thrown() == 0) {
        Play(script, 1);
        ++frame;
    }
    EXPECT_GT(frame, 42) << "nothing breaks before the release";
    EXPECT_LT(frame, 150) << "the launched ball reaches the wall";
    // The strike throws outward in a wave over its frame and the two after it.
    const int atStrike = thrown();
    Play(script, 2);
    EXPECT_LT(atStrike, thrown()) << "the far pieces fly a frame or two after the near ones";
    EXPECT_GT(thrown(), 4) << "the strike throws most of the wall onto the trash layer";
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->layer(), Layer("Trash")) << "rubble beside the wall is thrown too";

    Play(script, 150);
    EXPECT_EQ(script.failures(), 0);
    int left = 0;
    for (auto& piece : pieces) left += piece ? 1 : 0;
    EXPECT_EQ(left, 0) << "every piece of the wall is broken";
    EXPECT_TRUE(WalkerReaches(player, "/Tutorial3/FinishPad")) << "the broken wall lets them by";
    EXPECT_GT(cloth.position().y, lowered + 1.0f) << "the cleared wall raises the flag";
}

TEST_F(LessonsTest, SteppingOnTheFinishPadWinsTheLessonOnce) {
    struct Case {
        int level;
        const char* root;
    };
    for (const Case& c : {Case{1, "/Tutorial2"}, Case{2, "/Tutorial3"}}) {
        SCOPED_TRACE(c.root);
        ASSERT_TRUE(StartGame(c.level)) << "the game did not start";
        app::InputScript script = Launch();
        Play(script, 40);
        GameObject* player = Find(std::string(c.root) + "/PlayerRig/Player");
        // The destructibles lesson brings its pad up once its one enemy is down.
        if (GameObject* shooter = Find(std::string(c.root) + "/Enemies/Shooter")) {
            EXPECT_FALSE(Find(std::string(c.root) + "/FinishPad")->activeSelf());
            shooter->GetComponent<game::HealthComponent>()->ApplyDamage(1);
            Play(script, 2);
        }
        GameObject* pad = Find(std::string(c.root) + "/FinishPad");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(pad, nullptr);
        auto* body = player->GetComponent<Rigidbody>();
        const Vec3 start = body->position();
        EXPECT_EQ(game::GameManager::Instance()->LevelNum(), c.level) << "not won by starting";

        // On the pad, off it, and on it again: one win.
        for (const Vec3& at : {pad->transform().position(), start, pad->transform().position()}) {
            body->SetPosition(at + Vec3(0, 0.6f, 0));
            Play(script, 10);
        }
        EXPECT_EQ(game::GameManager::Instance()->LevelNum(), c.level + 1);
        auto state = game::UIManager::Instance()->CurrentState();
        ASSERT_TRUE(state);
        EXPECT_STREQ(game::UIStateName(*state), "Finish");
        _host.engine.reset();  // the scene goes before the services it uses
        _host = {};
    }
}

}  // namespace
}  // namespace tether::test

namespace tether::test {
namespace {

TEST_F(LessonsTest, TheLeverCallsForTheBallOnceBothHaveSettledNearIt) {
    ASSERT_TRUE(StartGame(1)) << "the game did not start";
    app::InputScript script = Launch();
    Play(script, 1);
    GameObject* knob = Find("/Tutorial2/Lever/Pivot/Knob");
    ASSERT_NE(knob, nullptr);
    const float rest = knob->transform().localScale().x;
    float largest = rest;
    for (int i = 0; i < 90; ++i) {
        Play(script, 1);
        largest = std::max(largest, knob->transform().localScale().x);
    }
    EXPECT_GT(largest, rest * 1.3f) << "the knob blinked";
    EXPECT_FLOAT_EQ(knob->transform().localScale().x, rest) << "and settled back";
}

TEST_F(LessonsTest, TheFirstLessonsPadOpensOnlyWithTheFirstLaunch) {
    // Standing on the pad, with the ball pushed onto it too, before any launch: no win. Then
    // pulled back and let go: the pad opens, and stepping on it wins.
    ASSERT_TRUE(StartGame(0)) << "the game did not start";
    app::InputScript script = Launch("[0, -1]", 200);
    Play(script, 40);
    GameObject* player = Find("/Tutorial1/PlayerRig/Player");
    GameObject* ball = Find("/Tutorial1/PlayerRig/Ball");
    GameObject* pad = Find("/Tutorial1/FinishPad");
    ASSERT_TRUE(player && ball && pad);
    const Vec3 onPad = pad->transform().position();
    auto* body = player->GetComponent<Rigidbody>();
    ball->GetComponent<Rigidbody>()->SetPosition(onPad + Vec3(1.0f, 0.5f, 0));
    body->SetPosition(onPad + Vec3(0, 0.6f, 0));
    Play(script, 30);
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), 0) << "won without a launch";

    // Back at the start with the ball ahead, the stick still pulled back until the release.
    ball->GetComponent<Rigidbody>()->SetPosition(Vec3(0, 0.5f, 1.5f));
    body->SetPosition(Vec3(0, 0.6f, 0));
    Play(script, 200 - 70 + 40);
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), 0) << "won by the launch alone";
    ASSERT_EQ(game::LaunchReadiness::Instance()->Launches(), 1) << "the ball was not launched";
    Play(script, 90);  // the flight ends
    EXPECT_TRUE(Find("/Tutorial1/FinishPad/Marker")->activeSelf()) << "the pad shows no marker";
    // The leash keeps the player near the ball, so both go, as before.
    ball->GetComponent<Rigidbody>()->SetPosition(onPad + Vec3(1.0f, 0.5f, 0));
    body->SetPosition(onPad + Vec3(0, 0.6f, 0));
    Play(script, 20);
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), 1) << "the opened pad did not win";
}

}  // namespace
}  // namespace tether::test
