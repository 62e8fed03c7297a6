// The autoplayer wins every level that the game scene lists, each from preferences pointing
// at it, within the par time its file states; and it plays the same for the same seed.
#include "app/Host.h"
#include "app/Report.h"
#include "tests/app/ListedLevels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <yaml-cpp/yaml.h>

#include <unistd.h>
#include <cstdlib>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tether::app {
namespace {

class AutoplayRun {
public:
    explicit AutoplayRun(const std::string& tag, int levelNumber = 0, std::uint64_t seed = 1)
        : dir(std::filesystem::temp_directory_path() /
              ("tether_autoplay_" + std::to_string(::getpid()) + "_" + tag)) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Prefs(dir).SetInt("Level", levelNumber);
        host.contentDir = ContentDir();
        host.options.headless = true;
        host.options.autoplay = true;
        host.options.seed = seed;
        host.options.scene = "game";  // straight to play, past the loading screen
        host.options.prefs = dir.string();
        started = SetupHost(host) && StartFirstScene(host);
    }
    ~AutoplayRun() {
        host.autoplayer.reset();
        host.engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Frame() {
        host.autoplayer->BeforeFrame(*host.engine);
        host.engine->Frame(host.options.dt);
    }
    double Now() const { return host.engine->time().time; }
    nlohmann::json Report() { return MakeReport(*host.engine, HostReport(host)); }

    std::filesystem::path dir;
    Host host;
    bool started = false;
};

class AutoplayLevelTest : public ::testing::TestWithParam<ListedLevel> {};

TEST_P(AutoplayLevelTest, TheAutoplayerWinsTheLevelWithinItsParTime) {
    const ListedLevel& listed = GetParam();
    AutoplayRun run("level" + std::to_string(listed.levelNumber), listed.levelNumber);
    ASSERT_TRUE(run.started) << listed.file << ": the game did not start";
    run.Frame();  // the game manager creates the level before its first frame
    game::GameManager* gm = game::GameManager::Instance();
    ASSERT_TRUE(gm && gm->CurrentLevel()) << listed.file << ": no level was created";
    const float par = gm->CurrentLevel()->_parTime;
    ASSERT_GT(par, 0.0f) << listed.file << ": the level states no _parTime on its Level";

    // Play until the level is won, lost for good, or its par time (plus the walk to PLAY and
    // a look at the end screen) has gone by.
    const auto& results = run.host.autoplayer->results();
    // A level that stops the game's clock (a pause waiting for a touch) still ends the loop.
    const double limit = run.Now() + par + 2.0;
    const int frameCap = static_cast<int>((par + 20.0f) / run.host.options.dt) * 2;
    for (int f = 0; f < frameCap && run.Now() < limit &&
                    !(results.size() == 1 && results[0].won) && results.size() < 2;
         ++f)
        run.Frame();

    ASSERT_FALSE(results.empty()) << listed.file << ": the autoplayer never pressed PLAY";
    const autoplay::LevelResult& r = results.front();
    EXPECT_EQ(r.level, listed.file);
    EXPECT_TRUE(r.won && r.seconds <= par)
        << listed.file << ": not won within its par time of " << par << " s; after " << r.seconds
        << " s of play, " << r.tries << " tries and " << r.launches << " launches it was "
        << (r.won ? "won too late" : r.doing);
    std::cout << "[ autoplay ] " << listed.file << ": " << (r.won ? "won" : "not won") << " in "
              << r.seconds << " s (par " << par << " s), " << r.launches << " launches, "
              << r.tries << " tries\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevelTest, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<ListedLevel>& info) {
                             return LevelCaseName(info.param);
                         });

TEST(AutoplayTest, TheGameSceneListsLevels) {
    EXPECT_FALSE(ListedLevels().empty());
}

TEST(AutoplayTest, TwoRunsWithTheSameSeedGiveTheSameReport) {
    auto play = [](const std::string& tag) {
        AutoplayRun run(tag, 0, 7);
        EXPECT_TRUE(run.started);
        for (int i = 0; i < 1500 && run.started; ++i) run.Frame();
        return run.Report();
    };
    const nlohmann::json first = play("seedA"), second = play("seedB");
    ASSERT_TRUE(first["autoplay"].is_array());
    ASSERT_FALSE(first["autoplay"].empty()) << "nothing was played";
    EXPECT_GT(first["autoplay"][0]["launches"].get<int>(), 0);
    EXPECT_EQ(first.dump(2), second.dump(2));
}

// Enemies come before the finish: two targets tagged as enemies (breakable crates that a
// strike removes) stand off the way of the first tutorial, and the level is won only after
// both are gone.
TEST(AutoplayTest, EnemiesAreStruckDownBeforeTheFinish) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tether_autoplay_enemies_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(ContentDir(), dir / "content", fs::copy_options::recursive);
    {
        std::ifstream in(dir / "content/levels/tutorial_1.yaml");
        std::stringstream text;
        text << in.rdbuf();
        std::string level = text.str();
        const std::string anchor = "  - name: Obstacles\n    children:\n";
        const auto at = level.find(anchor);
        ASSERT_NE(at, std::string::npos);
        level.insert(at + anchor.size(),
                     "      - { template: templates/crate.yaml, name: EnemyLeft, tag: Enemy, "
                     "position: [-5, 0, 4] }\n"
                     "      - { template: templates/crate.yaml, name: EnemyRight, tag: Enemy, "
                     "position: [5, 0, 7] }\n");
        std::ofstream(dir / "content/levels/tutorial_1.yaml") << level;
    }
    int enemiesAtWin = -1;
    {
        AutoplayRun run("enemies");
        run.host.contentDir = (dir / "content").string();
        // The run was set up from the shipped content; start again from the copy.
        run.host.autoplayer.reset();
        run.host.engine.reset();
        ASSERT_TRUE(SetupHost(run.host) && StartFirstScene(run.host));
        const auto& results = run.host.autoplayer->results();
        int enemiesLeft = -1;
        for (int i = 0; i < 60 * 60 && !(results.size() == 1 && results[0].won); ++i) {
            run.Frame();
            int n = 0;
            for (GameObject* o : run.host.engine->scene().AllObjects(false))
                if (o->CompareTag("Enemy")) ++n;
            if (!results.empty() && !results[0].won) enemiesLeft = n;
        }
        ASSERT_FALSE(results.empty());
        EXPECT_TRUE(results[0].won) << results[0].doing;
        EXPECT_GE(results[0].launches, 3) << "two enemies and the finish take a launch each";
        enemiesAtWin = enemiesLeft;
    }
    EXPECT_EQ(enemiesAtWin, 0) << "the finish was reached with enemies still standing";
    fs::remove_all(dir);
}


// Every level, started on its own, on seeds 1-32: won within twice its par time, and within
// par on at least 30 seeds; and no flight of the ball in any run starts without a release.
// Where the built-in player still falls short of that the row says so with what it reaches
// today, so the table catches a level getting worse (docs/autoplay-table.md has the figures).
struct SeedTableRow {
    const char* file;
    int withinPar;     // seeds won within par, at least
    int withinTwice;   // seeds won within twice par, at least
};
void PrintTo(const SeedTableRow& row, std::ostream* out) {
    *out << row.file;
}

class AutoplaySeedTable : public ::testing::TestWithParam<SeedTableRow> {};

TEST_P(AutoplaySeedTable, EveryLevelIsWonOnEverySeed) {
    const SeedTableRow& row = GetParam();
    int number = -1;
    for (const ListedLevel& listed : ListedLevels())
        if (listed.file == row.file) number = listed.levelNumber;
    ASSERT_GE(number, 0) << row.file << " is not listed in the game scene";
    int withinPar = 0, withinTwice = 0;
    std::ostringstream table;
    for (std::uint64_t seed = 1; seed <= 32; ++seed) {
        AutoplayRun run(std::string("table") + std::to_string(number) + "_" + std::to_string(seed),
                        number, seed);
        ASSERT_TRUE(run.started) << row.file << ": the game did not start";
        run.Frame();
        const float par = game::GameManager::Instance()->CurrentLevel()->_parTime;
        const auto& results = run.host.autoplayer->results();
        const double limit = run.Now() + 2.0 * par + 2.0;
        while (run.Now() < limit && !(results.size() == 1 && results[0].won) && results.size() < 2)
            run.Frame();
        ASSERT_FALSE(results.empty()) << row.file << ": the autoplayer never pressed PLAY";
        const autoplay::LevelResult& r = results.front();
        const nlohmann::json report = run.Report();
        EXPECT_LE(report["launches"].get<int>(), report["releases"].get<int>())
            << row.file << " seed " << seed << ": the ball flew more often than the stick let go";
        if (r.won && r.seconds <= par) ++withinPar;
        if (r.won && r.seconds <= 2.0 * par) ++withinTwice;
        table << "  seed " << seed << ": " << (r.won ? "won" : "not won") << " in " << r.seconds
              << " s, " << r.launches << " launches, " << r.tries << " tries"
              << (r.won ? "" : " (" + r.doing + ")") << "\n";
    }
    EXPECT_GE(withinPar, row.withinPar) << row.file << "\n" << table.str();
    EXPECT_GE(withinTwice, row.withinTwice) << row.file << "\n" << table.str();
    std::cout << "[ autoplay ] " << row.file << ": within par on " << withinPar
              << " of 32 seeds, within twice par on " << withinTwice << "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AutoplaySeedTable,
    ::testing::Values(SeedTableRow{"levels/tutorial_1.yaml", 30, 32},
                      SeedTableRow{"levels/tutorial_2.yaml", 30, 32},
                      SeedTableRow{"levels/tutorial_3.yaml", 30, 32},
                      SeedTableRow{"levels/main_1.yaml", 30, 32},
                      SeedTableRow{"levels/main_2.yaml", 30, 32},
                      SeedTableRow{"levels/main_3.yaml", 30, 32},
                      SeedTableRow{"levels/main_4.yaml", 30, 32},
                      SeedTableRow{"levels/main_5.yaml", 30, 32},
                      SeedTableRow{"levels/main_6.yaml", 30, 32},
                      SeedTableRow{"levels/main_7.yaml", 30, 32},
                      SeedTableRow{"levels/main_8.yaml", 30, 32},
                      SeedTableRow{"levels/main_9.yaml", 30, 32},
                      SeedTableRow{"levels/main_10.yaml", 30, 32}),
    [](const ::testing::TestParamInfo<SeedTableRow>& info) {
        return LevelCaseName({0, info.param.file}).substr(2);
    });


// The whole game from fresh preferences, every listed level twice over, on seeds 1-8: each
// level won, none held up for four times its par (a stuck level never ends; the slowest of
// these runs takes 1.01 times its par, docs/autoplay-table.md).
class AutoplayWholeGame : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayWholeGame, EveryLevelIsWonTwiceOverWithoutAStall) {
    const std::uint64_t seed = static_cast<std::uint64_t>(GetParam());
    const std::size_t levels = 2 * ListedLevels().size();
    AutoplayRun run("whole" + std::to_string(seed), 0, seed);
    ASSERT_TRUE(run.started);
    const auto& results = run.host.autoplayer->results();
    double levelSince = 0.0;
    std::size_t seen = 0;
    while (!(results.size() == levels && results.back().won)) {
        run.Frame();
        if (results.size() != seen) {
            seen = results.size();
            levelSince = run.Now();
        }
        const game::Level* level = game::GameManager::Instance()->CurrentLevel();
        ASSERT_TRUE(level);
        ASSERT_LT(run.Now() - levelSince, 4.0 * level->_parTime)
            << "seed " << seed << ": stalled on " << (results.empty() ? "?" : results.back().level)
            << " (" << (results.empty() ? "" : results.back().doing) << ")";
    }
    for (std::size_t i = 0; i < levels; ++i)
        EXPECT_TRUE(results[i].won) << "seed " << seed << ": " << results[i].level << " lost";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayWholeGame, ::testing::Range(1, 9));

}  // namespace
}  // namespace tether::app
