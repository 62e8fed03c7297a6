// A level nothing can win is refused by --validate at a file:line:column of the level: the
// win's listener taken away, the chain that switches it on broken, or the file cut short at a
// line boundary so that the win (or what reaches it) is gone. Every shipped level passes.
#include "app/LevelWinCheck.h"

#include "engine/data/ContentValidator.h"
#include "engine/data/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace tether::app {
namespace {

namespace fs = std::filesystem;

// The shipped content held in memory, so that each case swaps one file without a copy.
class LevelWinCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("TETHER_CONTENT");
        root = dir ? dir : "content";
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            const std::string path = fs::relative(e.path(), root).generic_string();
            files[path] = Read(e.path());
        }
        ASSERT_TRUE(files.count("project.yaml"));
    }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// The errors of `path` (its own check and the win check) with `text` in its place.
    std::string ErrorsWith(const std::string& path, const std::string& text) const {
        data::MemoryContent content;
        for (const auto& [p, t] : files)  // the other levels have tests of their own
            if (p == path || !p.starts_with("levels/")) content.Add(p, p == path ? text : t);
        data::DataErrors errors;
        ProjectSettings project;
        data::LoadProjectSettings(content, project, errors);
        data::ValidateContentFile(content, path, project, errors);
        CheckLevelsCanBeWon(content, project, "entry", errors);
        return data::FormatErrors(errors);
    }

    fs::path root;
    std::map<std::string, std::string> files;
};

TEST_F(LevelWinCheckTest, EveryShippedLevelCanBeWon) {
    int levels = 0;
    for (const auto& [path, text] : files) {
        if (!path.starts_with("levels/")) continue;
        ++levels;
        SCOPED_TRACE(path);
        EXPECT_EQ(ErrorsWith(path, text), "");
    }
    EXPECT_GT(levels, 0);
}

TEST_F(LevelWinCheckTest, ALevelWhoseWinIsWiredToNothingIsRefusedAtItsPlace) {
    const std::string neverWon =
        "this level can never be won: no listener in it calls its "
        "Level's FinishLevel with true";
    const std::string switchedOff =
        "this level can never be won: its FinishLevel(true) is on a "
        "component that is switched off";
    struct Case {
        const char* what;
        const char* file;
        std::string from, to;
        std::string message;  // "line:column: message"
    } cases[] = {
        // The last enemy down switches the win timer on; the timer ends the level.
        {"the timer's win listener removed", "levels/main_1.yaml",
         "        _onDelayPassed:\n"
         "          - { target: .., component: Level, call: FinishLevel, args: [true] }\n",
         "", "levels/main_1.yaml:8:5: " + neverWon},
        {"the event that starts the win timer wired to nothing", "levels/main_1.yaml",
         "        OnEnemiesEliminated:\n"
         "          - { target: ../WinTimer, component: ExecuteAfterDelay, call: SetEnabled, "
         "args: [true] }\n",
         "        OnEnemiesEliminated: []\n", "levels/main_1.yaml:48:13: " + switchedOff},
        {"the win timer switched off again instead of on", "levels/main_1.yaml",
         "component: ExecuteAfterDelay, call: SetEnabled, args: [true]",
         "component: ExecuteAfterDelay, call: SetEnabled, args: [false]",
         "levels/main_1.yaml:49:13: " + switchedOff},
        {"the level ended as lost where it should be won", "levels/main_1.yaml",
         "call: FinishLevel, args: [true]", "call: FinishLevel, args: [false]",
         "levels/main_1.yaml:8:5: " + neverWon},
        // The finish pad starts inactive and an event shows it: without that, no win.
        {"the finish pad never shown", "levels/tutorial_3.yaml",
         "          - { target: ../FinishPad, call: SetActive, args: [true] }\n", "",
         "levels/tutorial_3.yaml:L:C: " + switchedOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = files.at(c.file);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const std::string errors = ErrorsWith(c.file, text);
        if (c.message.find("L:C") == std::string::npos) {
            EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        } else {
            const std::string prefix = c.message.substr(0, c.message.find("L:C"));
            const std::string rest = c.message.substr(c.message.find("L:C") + 3);
            EXPECT_TRUE(std::regex_search(errors, std::regex(prefix + "[0-9]+:[0-9]+")) &&
                        errors.find(rest) != std::string::npos)
                << errors;
        }
    }
}

// Cut after any line before its win, a level has nothing left to win (or no longer reads):
// each cut is refused at a place in the file itself.
TEST_F(LevelWinCheckTest, ALevelCutShortOfItsWinIsRefused) {
    for (const char* file : {"levels/main_1.yaml", "levels/tutorial_3.yaml"}) {
        const std::string& text = files.at(file);
        const std::size_t win = text.rfind('\n', text.find("call: FinishLevel"));
        ASSERT_NE(win, std::string::npos);
        int cuts = 0;
        for (std::size_t end = text.find('\n'); end <= win; end = text.find('\n', end + 1)) {
            const std::string cut = text.substr(0, end + 1);
            SCOPED_TRACE(std::string(file) + " cut after line " +
                         std::to_string(std::count(cut.begin(), cut.end(), '\n')));
            const std::string errors = ErrorsWith(file, cut);
            EXPECT_TRUE(std::regex_search(
                errors, std::regex(std::string("(^|\n)") + file + ":[0-9]+:[0-9]+: ")))
                << errors;
            ++cuts;
        }
        EXPECT_GT(cuts, 0) << file;
    }
}

}  // namespace
}  // namespace tether::app
