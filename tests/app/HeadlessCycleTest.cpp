// Two full cycles of the game through the shipped scenes, driven by a click script in a
// headless run, then the persisted progress and analytics lines read back from disk.
#include "app/Host.h"
#include "app/Report.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tether::app {
namespace {

class HeadlessCycleTest : public ::testing::Test {
protected:
    HeadlessCycleTest()
        : dir(std::filesystem::temp_directory_path() /
              ("tether_cycle_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~HeadlessCycleTest() override { std::filesystem::remove_all(dir); }

    /// Runs the game headless with `script`; the report of the run. The game is left as the
    /// run ended in `host`.
    nlohmann::json Run(const std::string& script, int frames, int& code) {
        Host host;
        return Run(host, script, frames, code);
    }
    nlohmann::json Run(Host& host, const std::string& script, int frames, int& code) {
        std::ofstream(dir / "input.yaml") << script;
        const char* content = std::getenv("TETHER_CONTENT");
        host.contentDir = content ? content : "content";
        host.options.headless = true;
        host.options.frames = frames;
        host.options.prefs = dir.string();
        host.options.input = (dir / "input.yaml").string();
        host.options.debug = true;  // the test win and lose buttons
        if (!SetupHost(host) || !StartFirstScene(host)) {
            ADD_FAILURE() << "the game did not start";
            return {};
        }
        code = RunHeadless(host);
        return MakeReport(*host.engine, HostReport(host));
    }
    std::vector<nlohmann::json> Progressions() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == "progression") out.push_back(j);
        }
        return out;
    }
    std::filesystem::path dir;
};

TEST_F(HeadlessCycleTest, StartWinContinueStartLoseRetry) {
    // Ended by the debug corner's buttons (a --debug run), from the second tutorial on.
    Prefs(dir).SetInt("Level", 1);
    // The game scene arrives after the entry scene's 1.5 s of loading (frame 90 at 60 fps).
    const std::string script = R"(
- {frame: 120, click: /UI/Start/StartButton}
- {frame: 150, click: WinButton}
- {frame: 200, click: /UI/Win/Card/ContinueButton}
- {frame: 240, click: StartButton}
- {frame: 270, click: LoseButton}
- {frame: 320, click: RetryButton}
)";
    int code = -1;
    nlohmann::json report = Run(script, 360, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(report["levelNumber"], 2);
    EXPECT_EQ(report["levelType"], "Tutorial");
    EXPECT_EQ(report["displayLevel"], 2);
    EXPECT_EQ(report["coins"], 25);
    EXPECT_EQ(report["screenState"], "Start");
    EXPECT_EQ(report["analyticsEvents"], 2);

    Prefs stored(dir);
    EXPECT_EQ(stored.GetInt("Level", -1), 2);
    EXPECT_EQ(stored.GetInt("Coins", -1), 25);
    auto lines = Progressions();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["status"], "complete");
    EXPECT_EQ(lines[0]["progression"], "level_3");
    EXPECT_EQ(lines[1]["status"], "fail");
    EXPECT_EQ(lines[1]["progression"], "level_3");

    // A second run picks the progress up: the third tutorial, then the first main level.
    report = Run(R"(
- {frame: 120, click: StartButton}
- {frame: 150, click: WinButton}
- {frame: 200, click: ContinueButton}
)",
                 240, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(report["levelNumber"], 3);
    EXPECT_EQ(report["levelType"], "Main");
    EXPECT_EQ(report["displayLevel"], 0);
    EXPECT_EQ(report["coins"], 50);
    EXPECT_EQ(Progressions().back()["progression"], "level_4");
}

TEST_F(HeadlessCycleTest, TheSameScriptFromTheSameStartEndsInTheSameState) {
    const std::string script = R"(
- {frame: 120, click: StartButton}
- {frame: 150, click: LoseButton}
- {frame: 200, click: RetryButton}
- {frame: 230, click: StartButton}
- {frame: 260, click: WinButton}
)";
    int code = -1;
    Prefs(dir).SetInt("Level", 1);
    nlohmann::json first = Run(script, 300, code);
    ASSERT_EQ(code, 0);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Prefs(dir).SetInt("Level", 1);
    nlohmann::json second = Run(script, 300, code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(first["sceneHash"], second["sceneHash"]);
    EXPECT_EQ(second["screenState"], "Finish");
    EXPECT_EQ(second["levelNumber"], 2);
}

// The shipped game scene's list sizes: its tutorials and its main levels.
std::pair<int, int> ShippedListSizes() {
    const char* content = std::getenv("TETHER_CONTENT");
    const YAML::Node scene =
        YAML::LoadFile(std::string(content ? content : "content") + "/scenes/game.yaml");
    for (const YAML::Node& object : scene["objects"])
        for (const YAML::Node& c : object["components"])
            if (c["type"].as<std::string>("") == "GameManager")
                return {static_cast<int>(c["_listTutorials"].size()),
                        static_cast<int>(c["_listLevels"].size())};
    return {0, 0};
}

TEST_F(HeadlessCycleTest, AfterTheLastMainLevelTheCycleStartsAgainAtTheFirstAndTheTitleCountsOn) {
    const auto [tutorials, mains] = ShippedListSizes();
    ASSERT_GT(mains, 1);
    // The last main level of the first round, won.
    Prefs(dir).SetInt("Level", tutorials + mains - 1);
    Host host;
    int code = -1;
    nlohmann::json report = Run(host, R"(
- {frame: 120, click: StartButton}
- {frame: 150, click: WinButton}
- {frame: 200, click: ContinueButton}
)",
                                240, code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(report["levelNumber"], tutorials + mains);
    EXPECT_EQ(report["levelType"], "Main");
    EXPECT_EQ(report["displayLevel"], mains);
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_TRUE(gm && gm->CurrentLevel());
    EXPECT_EQ(gm->CurrentLevelFile(), gm->_listLevels.front().path);
    // The floor sign of the first main level, named as the title names it.
    Transform* name = gm->CurrentLevel()->transform().Find("Sign/Name");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->gameObject().GetComponent<Text>(), nullptr);
    EXPECT_EQ(name->gameObject().GetComponent<Text>()->text(),
              "Level " + std::to_string(mains + 1));
}

TEST_F(HeadlessCycleTest, AClickOnSomethingThatIsNotThereFailsTheRun) {
    int code = 0;
    Run("- {frame: 120, click: /UI/Start/NoSuchButton}\n", 130, code);
    EXPECT_NE(code, 0);
}

}  // namespace
}  // namespace tether::app
