// The fifth main level, the melee boss in its arena, played headless through the game scene:
// a player who never moves is caught and loses; a fight played through the stick wins, and so
// does the same fight replayed from its input script.
#include "tests/content/ContentDir.h"

#include "app/Host.h"
#include "app/InputScript.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/platform/CameraShake.h"
#include "engine/platform/HapticsRecorder.h"
#include "game/core/GameManager.h"
#include "game/gameplay/creatures/EnemiesContainer.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/creatures/MeleeBoss.h"
#include "game/gameplay/player/BallFlyManager.h"
#include "game/gameplay/player/Player.h"
#include "game/gameplay/player/PlayerDashManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIState.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace tether::test {
namespace {

constexpr int kBossLevel = 3 + 4;  // after the three tutorials and main levels 1 to 4
constexpr const char* kPressPlay = "- {frame: 10, click: /UI/Start/StartButton}\n";

class MeleeBossLevelTest : public ::testing::Test {
protected:
    MeleeBossLevelTest()
        : _dir(std::filesystem::temp_directory_path() /
               ("tether_melee_boss_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    ~MeleeBossLevelTest() override {
        _host.engine.reset();
        std::filesystem::remove_all(_dir);
    }

    /// Starts the game scene headless at the boss level, with `script` as its input.
    bool StartGame(const std::string& script) {
        _host.engine.reset();
        _host = {};
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Prefs(_dir).SetInt("Level", kBossLevel);
        _host.contentDir = ContentDir();
        _host.options.headless = true;
        _host.options.seed = _seed;
        _host.options.scene = "game";
        _host.options.prefs = _dir.string();
        std::vector<std::string> errors;
        auto parsed = app::InputScript::Parse(script, "boss_fight.yaml", errors);
        if (!parsed) {
            ADD_FAILURE() << errors.front();
            return false;
        }
        _script = std::move(*parsed);
        return app::SetupHost(_host) && app::StartFirstScene(_host);
    }
    /// One frame of 1/60 s, with the script's input for it.
    void Play() {
        _script.BeforeFrame(*_host.engine);
        _host.engine->Frame(1.0f / 60.0f);
    }
    int Frame() const { return _host.engine->time().frameCount; }
    std::string Screen() const {
        auto state = game::UIManager::Instance()->CurrentState();
        return state ? game::UIStateName(*state) : "";
    }
    game::MeleeBoss* Boss() const {
        return _host.engine->scene().FindObjectOfType<game::MeleeBoss>();
    }
    /// Hands one input line to the coming frame and records it.
    void Input(const std::string& line) {
        std::vector<std::string> errors;
        auto one = app::InputScript::Parse(line, "bot.yaml", errors);
        ASSERT_TRUE(one) << errors.front();
        one->BeforeFrame(*_host.engine);
        _recorded += line;
    }

    /// Where to stand to send the ball along `way`, 3 m behind it; when that spot is in a wall
    /// or off the field, the nearest turn of the way (up to 100 degrees) whose spot is clear:
    /// the aim bends the ball back toward the boss.
    static Vec3 SpotBehind(const Vec3& ball, const Vec3& way) {
        const auto clear = [](const Vec3& p) {
            if (std::abs(p.x) > 10.8f || p.z < -5.0f || p.z > 33.0f) return false;
            for (const Vec2 pillar : {Vec2(-6, 8), Vec2(6, 8), Vec2(-6, 25), Vec2(6, 25)})
                if (glm::length(Vec2(p.x, p.z) - pillar) < 1.5f) return false;
            return !(std::abs(p.z - 16.5f) < 1.0f && std::abs(p.x) > 6.2f);  // the side cover
        };
        for (const float degrees :
             {0.0f, 25.0f, -25.0f, 50.0f, -50.0f, 75.0f, -75.0f, 100.0f, -100.0f}) {
            const float r = glm::radians(degrees), c = std::cos(r), sn = std::sin(r);
            const Vec3 turned(way.x * c + way.z * sn, 0.0f, -way.x * sn + way.z * c);
            const Vec3 spot = ball - turned * 3.0f;
            if (clear(spot)) return spot;
        }
        return ball - way * 3.0f;
    }

    std::filesystem::path _dir;
    app::Host _host;
    app::InputScript _script;
    std::string _recorded;
    std::uint64_t _seed = 1;
};

TEST_F(MeleeBossLevelTest, APlayerWhoNeverMovesIsCaughtByTheBoss) {
    ASSERT_TRUE(StartGame(kPressPlay));
    while (Frame() < 60 * 40 && Screen() != "Lose") Play();
    EXPECT_EQ(Screen(), "Lose");
    EXPECT_LT(Frame(), 60 * 25) << "caught within 25 s";
    game::MeleeBoss* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetComponent<game::HealthComponent>()->CurrentHealth(), 9);
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), kBossLevel) << "the level stays";
}

// A hit the boss takes while it can be hurt is felt: a heavy haptic, a camera shake and the
// boss's boom. A hit it refuses (while invincible) is felt not at all.
TEST_F(MeleeBossLevelTest, OnlyAHitTheBossTakesIsFelt) {
    ASSERT_TRUE(StartGame(kPressPlay));
    while (Frame() < 30) Play();
    ASSERT_EQ(Screen(), "ActionPhase");
    game::MeleeBoss* boss = Boss();
    ASSERT_NE(boss, nullptr);
    auto* health = boss->GetComponent<game::HealthComponent>();
    auto* haptics = dynamic_cast<HapticsRecorder*>(_host.engine->GetService<Haptics>());
    auto* shake = _host.engine->scene().FindObjectOfType<CameraShake>();
    ASSERT_TRUE(haptics && shake && _host.audio);
    haptics->Clear();
    const int sounds = _host.audio->soundsPlayed();

    health->Invincible().Retain(this);
    health->ApplyDamage(1);
    Play();
    EXPECT_EQ(health->CurrentHealth(), 9);
    EXPECT_TRUE(haptics->played().empty());
    EXPECT_EQ(shake->ActiveShakeCount(), 0u);
    EXPECT_EQ(_host.audio->soundsPlayed(), sounds);

    health->Invincible().Release(this);
    health->ApplyDamage(1);
    Play();
    EXPECT_EQ(health->CurrentHealth(), 8);
    ASSERT_EQ(haptics->played().size(), 1u);
    EXPECT_EQ(haptics->played()[0], HapticPattern::HeavyImpact);
    EXPECT_EQ(shake->ActiveShakeCount(), 1u);
    EXPECT_GT(_host.audio->soundsPlayed(), sounds);
}

// The fight as a person plays it through the stick: whenever the ball lies still and the boss
// is purple (not glowing red, when it cannot be hurt), step 3 m behind the ball on the line
// from the boss through it and let go, so the ball and the player after it strike the boss.
// Every input goes into a script; replayed from that script on a fresh game, the fight ends
// the same way on the same frame.
TEST_F(MeleeBossLevelTest, AFightThroughTheStickWinsAndItsScriptWinsAgain) {
    _recorded = kPressPlay;
    // The bot below is simple and wins only on some seeds (about one in ten: the boss
    // catches it on most, and which ones depends on how the simulation orders its contacts
    // and how far ahead it reaches for them); this is one of them. The built-in player wins
    // the level on every seed (its table).
    _seed = 21;
    ASSERT_TRUE(StartGame(kPressPlay));
    while (Frame() < 30) Play();
    game::Player* player = game::Player::Instance();
    auto* fly = _host.engine->scene().FindObjectOfType<game::BallFlyManager>();
    auto* dash = game::PlayerDashManager::Instance();
    // The boss's object goes once it has popped: read it through handles.
    Ref<game::MeleeBoss> boss(Boss());
    ASSERT_TRUE(player && fly && dash && boss);
    Ref<game::HealthComponent> bossHealth(boss->GetComponent<game::HealthComponent>());
    std::vector<int> hitsTaken;
    bossHealth->OnDamage.AddListener([&] { hitsTaken.push_back(Frame()); });
    int held = 0, dashesSeen = 0;
    bool wasInDash = false;
    while (Frame() < 60 * 90 && Screen() == "ActionPhase") {
        const Vec3 ball = fly->transform().position();
        const Vec3 me = player->transform().position();
        const int coming = Frame() + 1;
        const bool resting = !fly->IsFlying() && !dash->IsInDash() && !dash->IsPreparing();
        const bool alive = boss && bossHealth && bossHealth->CurrentHealth() > 0;
        const bool vulnerable = alive && !bossHealth->Invincible().IsLocked();
        if (alive && boss->IsInDash() && !wasInDash) ++dashesSeen;
        wasInDash = alive && boss->IsInDash();
        if (resting && vulnerable) {
            const Vec3 at = boss->transform().position();
            const Vec3 toBoss = math::Normalized(Vec3(at.x - ball.x, 0.0f, at.z - ball.z));
            const Vec3 spot = SpotBehind(ball, toBoss);
            const Vec3 way(spot.x - me.x, 0.0f, spot.z - me.z);
            if (glm::length(way) > 0.5f && held < 50) {
                const Vec3 d = math::Normalized(way);
                char line[96];
                std::snprintf(line, sizeof line, "- {frame: %d, stick: [%.3f, %.3f]}\n", coming,
                              std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.z, -1.0f, 1.0f));
                Input(line);
                ++held;
            } else if (held > 0) {
                Input("- {frame: " + std::to_string(coming) + ", release: true}\n");
                held = 0;
            }
        } else if (held > 0) {
            Input("- {frame: " + std::to_string(coming) + ", release: true}\n");
            held = 0;
        }
        Play();
    }
    const int endFrame = Frame();
    EXPECT_TRUE(!bossHealth || bossHealth->CurrentHealth() <= 0)
        << "the boss is down by frame " << endFrame;
    EXPECT_GE(hitsTaken.size(), 9u);
    EXPECT_GE(dashesSeen, 2) << "the boss charged after the third and the sixth hit";
    for (int i = 0; i < 90 && Screen() == "ActionPhase"; ++i) Play();
    EXPECT_EQ(Screen(), "Finish");
    EXPECT_EQ(game::GameManager::Instance()->LevelNum(), kBossLevel + 1);

    // The same fight from its script alone.
    ASSERT_TRUE(StartGame(_recorded));
    while (Frame() < endFrame) Play();
    EXPECT_TRUE(game::EnemiesContainer::Instance()->Enemies().empty());
    for (int i = 0; i < 90 && Screen() == "ActionPhase"; ++i) Play();
    EXPECT_EQ(Screen(), "Finish");
    EXPECT_EQ(_script.failures(), 0);
}

}  // namespace
}  // namespace tether::test
