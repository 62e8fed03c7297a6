// --watch on a copy of the shipped content: an edit of the shown level's file or of a
// template it uses reloads the level in place; an edit that does not read keeps the running
// level and puts its file:line:column on the screen until the file reads again.
#include "app/Host.h"
#include "app/LevelWatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/gameplay/player/Player.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tether::app {
namespace {

namespace fs = std::filesystem;

class LevelWatchTest : public ::testing::Test {
protected:
    LevelWatchTest()
        : dir(fs::temp_directory_path() / ("tether_levelwatch_" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir / "prefs");
        const char* content = std::getenv("TETHER_CONTENT");
        fs::copy(content ? content : "content", dir / "content", fs::copy_options::recursive);
        host.contentDir = (dir / "content").string();
        host.options.headless = true;
        host.options.watch = true;
        host.options.scene = "game";
        host.options.prefs = (dir / "prefs").string();
        started = SetupHost(host) && StartFirstScene(host);
    }
    ~LevelWatchTest() override {
        host.levelWatch.reset();
        host.engine.reset();
        fs::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            BeforeFrame(host);
            host.engine->Frame(host.options.dt);
        }
    }
    std::string Read(const std::string& file) {
        std::ifstream in(dir / "content" / file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = Read(file);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(dir / "content" / file) << text;
    }
    GameObject* Find(const std::string& path) { return host.engine->scene().FindByPath(path); }
    Vec3 PlayerAt() { return game::Player::Instance()->transform().position(); }
    /// Plays a little: PLAY, then the stick held to the right for a second.
    void PlayAndRun() {
        host.engine->GetSystem<InputSystem>()->InjectClick(*Find("/UI/Start/StartButton"));
        Frames(5);
        host.engine->GetSystem<InputSystem>()->InjectStick({1.0f, 0.0f});
        Frames(60);
        host.engine->GetSystem<InputSystem>()->InjectStick({0.0f, 0.0f});
        Frames(5);
    }

    fs::path dir;
    Host host;
    bool started = false;
};

TEST_F(LevelWatchTest, AnEditReloadsTheLevelInPlaceAndABadOneKeepsItWithItsPlaceOnScreen) {
    ASSERT_TRUE(started);
    Frames(3);
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_EQ(gm->CurrentLevelFile(), "levels/tutorial_1.yaml");
    const auto& files = host.levelWatch->files();
    EXPECT_NE(std::find(files.begin(), files.end(), "templates/pillar.yaml"), files.end());
    const Vec3 start = PlayerAt();
    PlayAndRun();
    ASSERT_GT(glm::distance(PlayerAt(), start), 1.0f) << "the player did not move";
    Ref<GameObject> oldLevel(&gm->CurrentLevel()->gameObject());

    // The level's own file: a pillar moved. The watch notices it before the next frame.
    Edit("levels/tutorial_1.yaml", "name: PillarLeft, position: [-4, 0, 8]",
         "name: PillarLeft, position: [-6, 0, 8]");
    Frames(2);
    EXPECT_FALSE(oldLevel) << "the old level is still there";
    GameObject* pillar = Find("/Tutorial1/Obstacles/PillarLeft");
    ASSERT_NE(pillar, nullptr);
    EXPECT_FLOAT_EQ(pillar->transform().position().x, -6.0f);
    EXPECT_LT(glm::distance(PlayerAt(), start), 0.05f) << "the player is back at its start";
    EXPECT_EQ(game::UIManager::Instance()->CurrentState(), game::UIState::ActionPhase);
    // The reloaded level is in play: the stick moves the player again.
    host.engine->GetSystem<InputSystem>()->InjectStick({1.0f, 0.0f});
    Frames(30);
    host.engine->GetSystem<InputSystem>()->InjectStick({0.0f, 0.0f});
    EXPECT_GT(glm::distance(PlayerAt(), start), 1.0f);

    // A typo: the running level stays, and the screen says where the mistake is.
    Ref<GameObject> running(&gm->CurrentLevel()->gameObject());
    Edit("levels/tutorial_1.yaml", "_parTime:", "_parTme:");
    EXPECT_FALSE(host.levelWatch->Reload());
    Frames(2);
    EXPECT_TRUE(running);
    EXPECT_NE(host.levelWatch->error().find("levels/tutorial_1.yaml:"), std::string::npos)
        << host.levelWatch->error();
    GameObject* banner = Find("/WatchError");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    Text* text = banner->GetComponentInChildren<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text().find("levels/tutorial_1.yaml:"), std::string::npos) << text->text();

    // Fixed: the level reloads and the message goes.
    Edit("levels/tutorial_1.yaml", "_parTme:", "_parTime:");
    Frames(2);
    EXPECT_FALSE(running);
    EXPECT_TRUE(host.levelWatch->error().empty());
    EXPECT_FALSE(banner->activeInHierarchy());

    // A template the level uses: every pillar of the level follows it.
    Ref<GameObject> beforeTemplateEdit(&gm->CurrentLevel()->gameObject());
    const std::string pillarFile = Read("templates/pillar.yaml");
    ASSERT_NE(pillarFile.find("name: Pillar"), std::string::npos);
    Edit("templates/pillar.yaml", "name: Pillar", "name: Pillar\ntag: Obstacle");
    Frames(2);
    EXPECT_FALSE(beforeTemplateEdit) << "the template edit did not reload the level";
    pillar = Find("/Tutorial1/Obstacles/PillarRight");
    ASSERT_NE(pillar, nullptr);
    EXPECT_EQ(pillar->tag(), "Obstacle");
}

TEST_F(LevelWatchTest, TheStartScreenStaysAfterAReloadAndAFileOfAnotherLevelIsNotWatched) {
    ASSERT_TRUE(started);
    Frames(3);
    game::GameManager* gm = game::GameManager::Instance();
    Ref<GameObject> level(&gm->CurrentLevel()->gameObject());
    Edit("levels/tutorial_2.yaml", "name: Tutorial2", "name: Tutorial2b");
    Frames(2);
    EXPECT_TRUE(level) << "an edit of a level not shown reloaded the shown one";
    EXPECT_TRUE(host.levelWatch->Reload());
    Frames(2);
    EXPECT_FALSE(level);
    EXPECT_EQ(game::UIManager::Instance()->CurrentState(), game::UIState::Start);
    EXPECT_EQ(gm->CurrentLevelFile(), "levels/tutorial_1.yaml");
}

}  // namespace
}  // namespace tether::app
