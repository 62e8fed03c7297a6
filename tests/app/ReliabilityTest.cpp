// Content the game cannot start or play with is refused by --validate and at start with the
// same message; a level refused while playing fails the run and shows the error screen; a
// long run through many level cycles stays sound (the sanitizer build runs it longer).
#include "app/Host.h"
#include "app/Report.h"
#include "app/StartChecks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/data/ContentValidator.h"
#include "game/ui/UISaveNotice.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tether::app {
namespace {

namespace fs = std::filesystem;

// Without the environment variable the path is relative, so the tests then have to run from a
// folder that holds `content`.
std::string ShippedContent() {
    const char* content = std::getenv("TETHER_CONTENT");
    return content ? content : "content";
}

// Reads in binary so that an edited file keeps its other bytes as they were. A file that cannot be
// opened gives an empty string, which Edit then reports as "not in" unless `from` is "*".
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether `text` holds `message`; "L:C" in it stands for any line and column, for places in
// files that change as the content grows.
bool Names(const std::string& text, const std::string& message) {
    // The pattern is split around "L:C": "ui/hud.yaml:L:C: bad" becomes `before` = "ui/hud.yaml:"
    // and `after` = ": bad", with a number, a colon and a number required between them.
    const auto at = message.find("L:C");
    if (at == std::string::npos) return text.find(message) != std::string::npos;
    const std::string before = message.substr(0, at), after = message.substr(at + 3);
    // One file can be named in several errors, so a place where `before` fits but the rest does
    // not is passed over and the search goes on one character further.
    for (std::size_t from = text.find(before); from != std::string::npos;
         from = text.find(before, from + 1)) {
        // `i` is the reading position that digits() and the condition below share; each of them
        // moves it forward.
        std::size_t i = from + before.size();
        const auto digits = [&] {
            // At least one digit has to be read, so "game.yaml::" does not pass as a place.
            const std::size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            return i > start;
        };
        // The operands must stay in this order, as each one starts where the one before stopped.
        // For "12:7: bad" they consume 12, the colon and 7, and `after` is then compared from ":
        // bad". `i` never exceeds text.size() here, which compare() needs in order not to throw.
        if (digits() && i < text.size() && text[i++] == ':' && digits() &&
            text.compare(i, after.size(), after) == 0)
            return true;
    }
    return false;
}

// Gives each test its own folder holding a full copy of the content and an empty prefs folder, so
// edits and saved progress reach neither the shipped files nor another test. Edit changes the copy
// and Run plays it.
class ReliabilityTest : public ::testing::Test {
public:
    ReliabilityTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time in separate
        // folders.
        dir = fs::temp_directory_path() /
              ("tether_reliability_" + std::to_string(::getpid()) + "_" + info->name());
        // Process ids are reused, so a folder left by a run that was killed could still be here;
        // copying over it would mix old files with new ones.
        fs::remove_all(dir);
        fs::create_directories(dir / "prefs");
        fs::copy(ShippedContent(), dir / "content", fs::copy_options::recursive);
    }
    ~ReliabilityTest() override { fs::remove_all(dir); }

    /// Replaces `from` by `to` in a content file; an empty `to` with `from` "*" empties it.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path p = dir / "content" / file;
        std::string text = ReadFile(p);
        if (from == "*") {
            // The whole file becomes `to`, so "*" also serves to write a changed version of a
            // complete file, not just to empty one.
            text = to;
        } else {
            // The first match alone is replaced. Where the same text occurs more than once, `from`
            // has to carry enough around it to pick the right place.
            auto at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from << " not in " << file;
            text.replace(at, from.size(), to);
        }
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // anything reads the file again.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }

    /// A headless run of `frames` with `script`; the code it exits with, and its report.
    int Run(const std::string& script, int frames, nlohmann::json& report,
            const std::function<void(Host&)>& inspect = {}) {
        std::ofstream(dir / "input.yaml") << script;
        Host host;
        host.contentDir = (dir / "content").string();
        host.options.headless = true;
        host.options.frames = frames;
        host.options.prefs = (dir / "prefs").string();
        host.options.input = (dir / "input.yaml").string();
        host.options.debug = true;  // the cycles end through the debug corner's buttons
        // -1 differs from the exit codes the tests expect (0, 3 and 4), so a failed start cannot
        // pass for one of them. `report` stays as the caller passed it.
        if (!SetupHost(host) || !StartFirstScene(host)) return -1;
        int code = RunHeadless(host);
        // The report has to be made here, since the host and its engine are gone once Run returns.
        report = MakeReport(*host.engine, HostReport(host));
        // The last chance to look at the live scene; pointers into it must not be kept after the
        // call. Without an inspector the function is empty and is skipped.
        if (inspect) inspect(host);
        return code;
    }

    // Public because the edits in the case table reach it through a ReliabilityTest reference; a
    // protected member would not be accessible that way from the derived class TEST_F makes.
    fs::path dir;
};

TEST_F(ReliabilityTest, WhatTheGameCannotRunWithIsRefusedByValidationAndAtStartAlike) {
    // Each row makes one change to a fresh copy of the content and gives the message that change
    // must lead to.
    struct Case {
        const char* what;
        std::function<void(ReliabilityTest&)> edit;
        std::string message;  // "file:line:column: ..." fragment
        bool atStart;         // the start refuses it too (level files are read when played)
    } cases[] = {
        {"no entry scene", [](ReliabilityTest& t) { fs::remove(t.dir / "content/scenes/entry.yaml"); },
         "scenes/entry.yaml:1:1: missing: the game starts with the scene \"entry\"", true},
        {"empty game scene", [](ReliabilityTest& t) { t.Edit("scenes/game.yaml", "*", ""); },
         "scenes/game.yaml:1:1: the game scene holds no GameManager", true},
        {"no main levels",
         [](ReliabilityTest& t) {
             // Whatever levels the list holds, it becomes empty.
             const std::string text = ReadFile(t.dir / "content/scenes/game.yaml");
             // The key is 13 characters long, so `from` lands on the opening bracket. With that
             // bracket at 200 and the closing one at 230, the length is 230 + 1 - 200 = 31, which
             // takes in both brackets.
             const std::string key = "_listLevels: ";
             const auto from = text.find(key + "[") + key.size();
             t.Edit("scenes/game.yaml", text.substr(from, text.find(']', from) + 1 - from), "[]");
         },
         "scenes/game.yaml:8:22: the GameManager's _listLevels is empty", true},
        {"no bold font",
         [](ReliabilityTest& t) { fs::remove(t.dir / "content/fonts/DejaVuSans-Bold.ttf"); },
         "fonts/DejaVuSans-Bold.ttf:1:1: missing: the game draws its text with this font", true},
        {"font cut short",
         [](ReliabilityTest& t) {
             // The first 4000 bytes stay as they were, so the font is refused for what its own
             // tables say and not for being absent.
             fs::resize_file(t.dir / "content/fonts/DejaVuSans.ttf", 4000);
         },
         "fonts/DejaVuSans.ttf:1:1: the font has a table that runs past the end of the file",
         false},
        {"game scene misnamed",
         [](ReliabilityTest& t) {
             t.Edit("scenes/entry.yaml", "_gameEntrySceneName: game", "_gameEntrySceneName: gam");
         },
         "scenes/entry.yaml:7:30: _gameEntrySceneName names the scene \"gam\", but "
         "scenes/gam.yaml is missing",
         true},
        // The game scene and every screen and template it is built from, each kind once:
        // a mistake in any would leave the game on its loading screen.
        {"error screen misnamed in the game scene",
         [](ReliabilityTest& t) {
             t.Edit("scenes/game.yaml", "_levelErrorScreen: /UI/LevelError",
                    "_levelErrorScreen: /UI/LevelErrr");
         },
         "scenes/game.yaml:L:C: unresolved reference \"/UI/LevelErrr\"", true},
        {"start screen cut short",
         [](ReliabilityTest& t) {
             const std::string text = ReadFile(t.dir / "content/ui/start_screen.yaml");
             // Starts at the middle and cuts at the next line end, so the file stops between two
             // lines and not inside a word. For 1000 characters with a newline at 512, characters
             // 0 to 511 remain.
             t.Edit("ui/start_screen.yaml", "*", text.substr(0, text.find('\n', text.size() / 2)));
         },
         "ui/start_screen.yaml:", true},
        {"start button renamed",
         [](ReliabilityTest& t) {
             // The edited file is not the one the message names: the button is missed in the game
             // scene as a whole, hence scenes/game.yaml:1:1.
             t.Edit("ui/start_screen.yaml", "name: StartButton", "name: StartButon");
         },
         "scenes/game.yaml:1:1: the game scene holds no StartButton", true},
        {"start button inactive",
         [](ReliabilityTest& t) {
             // The added line is indented by four spaces to stand level with `name` after the
             // dash, which makes it a key of the same YAML entry.
             t.Edit("ui/start_screen.yaml", "  - name: StartButton\n",
                    "  - name: StartButton\n    active: false\n");
         },
         "ui/start_screen.yaml:L:C: the StartButton must be active", true},
        {"unknown component in a screen",
         [](ReliabilityTest& t) { t.Edit("ui/hud.yaml", "type: Text", "type: Txt"); },
         "ui/hud.yaml:", true},
        {"unknown component in a screen's template",
         [](ReliabilityTest& t) {
             t.Edit("animations/show_panel.yaml", "type: Animator", "type: Animatr");
         },
         "animations/show_panel.yaml:L:C: unknown component type \"Animatr\"", true},
        // Values that read but cannot play: each field bounded where it is bound.
        {"coins per level that overflow the total",
         [](ReliabilityTest& t) {
             // 2147483647 is the largest 32-bit signed integer. It still reads as a number, so it
             // is the bound that must refuse it.
             t.Edit("scenes/game.yaml", "_coinsAddByLvl: 25", "_coinsAddByLvl: 2147483647");
         },
         "scenes/game.yaml:L:C: _coinsAddByLvl is 2147483647; it must be from 0 to 100000", true},
        {"an animator state played at 1e30",
         [](ReliabilityTest& t) {
             // 1e30 fits in a float, whose largest value is about 3.4e38, so it reads without an
             // error and only a range can stop it. The message shows it as 1e+30 because the
             // number is printed, not the text from the file.
             t.Edit("animations/character_animator.yaml", "            - name: Run\n",
                    "            - name: Run\n              speed: 1e30\n");
         },
         "animations/character_animator.yaml:L:C: speed is 1e+30; it must be from -100 to 100",
         false},
        {"a ball of 1e30 kg",
         [](ReliabilityTest& t) { t.Edit("templates/player_rig.yaml", "mass: 2", "mass: 1e30"); },
         "templates/player_rig.yaml:L:C: mass is 1e+30; it must be from 0.001 to 100000", false},
        {"a sensor of negative radius",
         [](ReliabilityTest& t) {
             // The newline in `from` makes sure the whole value is 0; without it a radius such as
             // 0.5 would match as well.
             t.Edit("levels/tutorial_2.yaml", "        radius: 0\n", "        radius: -1\n");
         },
         "levels/tutorial_2.yaml:L:C: radius is -1; it must be from 0 to 1000", false},
        {"a gate as wide as a country",
         [](ReliabilityTest& t) {
             // The component name is part of the match so that the size of some other component in
             // the template is not changed instead.
             t.Edit("templates/gate.yaml", "NavMeshObstacle\n    size: [4, 2, 0.4]",
                    "NavMeshObstacle\n    size: [100000, 2, 0.4]");
         },
         "templates/gate.yaml:L:C: size[0] is 100000; it must be from 0 to 1000", false},
        // Speeds and forces: a body sent at 1e30 leaves every number the simulation holds.
        {"a player running at 1e30",
         [](ReliabilityTest& t) {
             t.Edit("templates/player_rig.yaml", "_speed: 6", "_speed: 1e30");
         },
         "templates/player_rig.yaml:L:C: _speed is 1e+30; it must be from 0 to 1000", false},
        {"a ball launched with 1e30 N",
         [](ReliabilityTest& t) {
             t.Edit("templates/player_rig.yaml", "_force: 20", "_force: 1e30");
         },
         "templates/player_rig.yaml:L:C: _force is 1e+30; it must be from -100000 to 100000",
         false},
        {"an enemy speeding up at 1e30",
         [](ReliabilityTest& t) {
             t.Edit("templates/melee_enemy.yaml", "acceleration: 14", "acceleration: 1e30");
         },
         "templates/melee_enemy.yaml:L:C: acceleration is 1e+30; it must be from 0 to 10000",
         false},
        {"a boss dashing at 1e30",
         [](ReliabilityTest& t) {
             t.Edit("templates/melee_boss.yaml", "_dashSpeed: 9", "_dashSpeed: 1e30");
         },
         "templates/melee_boss.yaml:L:C: _dashSpeed is 1e+30; it must be from 0 to 1000", false},
        {"an explosion of 1e30 N",
         [](ReliabilityTest& t) {
             t.Edit("templates/ball_impacts.yaml", "_power: 350", "_power: 1e30");
         },
         "templates/ball_impacts.yaml:L:C: _power is 1e+30; it must be from -100000 to 100000",
         false},
        {"a win after 1e30 seconds",
         [](ReliabilityTest& t) { t.Edit("levels/main_1.yaml", "_delay: 0.6", "_delay: 1e30"); },
         "levels/main_1.yaml:L:C: _delay is 1e+30; it must be from 0 to 3600", false},
        {"physics step too short",
         [](ReliabilityTest& t) {
             // "fixedDeltaTime: " takes 16 characters, so column 17 in the message is where the
             // value begins.
             t.Edit("project.yaml", "fixedDeltaTime: 0.02", "fixedDeltaTime: 1e-9");
         },
         "project.yaml:2:17: fixedDeltaTime is 1e-09 s; it must be from 0.001 to 0.1 s", true},
        {"gravity out of bounds",
         [](ReliabilityTest& t) {
             // -3e38 is still a finite float. The message gives column 10, the opening bracket of
             // the list, and tells the element apart by its index.
             t.Edit("project.yaml", "gravity: [0, -9.81, 0]", "gravity: [0, -3e38, 0]");
         },
         "project.yaml:4:10: gravity[1] is -3e+38", true},
        {"no project file", [](ReliabilityTest& t) { fs::remove(t.dir / "content/project.yaml"); },
         "project.yaml:1:1: missing: the content folder needs project.yaml", true},
        {"second document in a level",
         [](ReliabilityTest& t) {
             // The old text is read in full before Edit truncates the file. The "---" line then
             // begins a second YAML document after it.
             t.Edit("levels/main_1.yaml", "*", ReadFile(t.dir / "content/levels/main_1.yaml") +
                                                   "---\nname: Ghost\n");
         },
         "levels/main_1.yaml:", false},
        {"scale zero in a level",
         [](ReliabilityTest& t) {
             t.Edit("levels/main_1.yaml", "scale: [11, 1.5, 0.6]", "scale: [11, 0, 0.6]");
         },
         "scale[1] is 0: a scale is from 0.001 to 10000", false},
    };
    RegisterStartChecks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting again from the shipped files keeps the change of one case from causing or
        // hiding the error of the next.
        fs::remove_all(dir / "content");
        fs::copy(ShippedContent(), dir / "content", fs::copy_options::recursive);
        c.edit(*this);

        data::DirectoryContent content((dir / "content").string());
        const std::string validated = data::FormatErrors(data::ValidateContent(content));
        EXPECT_TRUE(Names(validated, c.message)) << validated;
        // The case is found by its `what` text, so renaming it in the table would silently drop
        // this check.
        if (std::string(c.what) == "no project file") {
            EXPECT_EQ(data::ValidateContent(content).size(), 1u) << "named once, no cascade";
        }

        if (!c.atStart) continue;
        // Opened after the validation and anew for each case, so the lines searched below come
        // from this start.
        LogCapture log;
        Host host;
        host.contentDir = (dir / "content").string();
        host.options.headless = true;
        host.options.prefs = (dir / "prefs").string();
        // The refusal has to come from SetupHost itself; StartFirstScene is not called here.
        EXPECT_FALSE(SetupHost(host));
        std::string logged;
        // Joined into one text so that Names can search the log the same way it searches the
        // validator's output.
        for (const auto& line : log.Lines()) logged += line.text + "\n";
        EXPECT_TRUE(Names(logged, c.message)) << "the start says what --validate says";
    }
}

TEST_F(ReliabilityTest, ALevelRefusedInPlayShowsTheErrorScreenAndFailsTheRun) {
    Edit("levels/tutorial_2.yaml", "call: Open", "call: Opn");
    // Level counts from 0, so 1 opens the second level, the file edited above.
    Prefs(dir / "prefs").SetInt("Level", 1);

    nlohmann::json report;
    bool shown = false;
    std::string message;
    EXPECT_EQ(Run("", 100, report,
                  [&](Host& host) {
                      GameObject* screen = host.engine->scene().FindByPath("/UI/LevelError");
                      shown = screen && screen->activeInHierarchy();
                  }),
              4);
    EXPECT_TRUE(shown) << "the error screen is over the start screen";
    ASSERT_TRUE(report["levelError"].is_string());
    message = report["levelError"];
    // rfind with position 0 tests the beginning only: the message has to start with the file name,
    // not merely contain it.
    EXPECT_EQ(message.rfind("levels/tutorial_2.yaml:", 0), 0u) << message;
    EXPECT_NE(message.find("\"Opn\""), std::string::npos) << message;
    EXPECT_TRUE(report["levelType"].is_null());

    // The way on: the next level is played; the run still says a level was refused.
    EXPECT_EQ(Run("- {frame: 100, click: NextLevelButton}\n", 110, report), 4);
    EXPECT_TRUE(report["levelError"].is_null());
    // The saved 1 plus the level passed over gives 2. The coins below stay 0, so passing over a
    // refused level earns nothing.
    EXPECT_EQ(report["levelNumber"], 2);
    EXPECT_EQ(report["levelType"], "Tutorial");
    EXPECT_EQ(report["coins"], 0);
}

// A folder that cannot be written (here a file stands where it was, which stops root too):
// the game plays on with its progress in memory and says once that it cannot save it.
TEST_F(ReliabilityTest, ProgressThatCannotBeSavedIsKeptInPlayAndNamedOnce) {
    Prefs(dir / "prefs").SetInt("Level", 1);  // from the second level on, debug buttons win
    std::string script;
    // Two cycles of 90 frames: start at 100, win at 140, continue at 180, then 190, 230 and 270.
    // All six clicks fall within the 290 frames.
    for (int f : {100, 190})
        script += "- {frame: " + std::to_string(f) +
                  ", click: StartButton}\n- {frame: " + std::to_string(f + 40) +
                  ", click: WinButton}\n- {frame: " + std::to_string(f + 80) +
                  ", click: ContinueButton}\n";
    std::ofstream(dir / "input.yaml") << script;
    Host host;
    host.contentDir = (dir / "content").string();
    host.options.headless = true;
    host.options.frames = 290;
    host.options.prefs = (dir / "prefs").string();
    host.options.input = (dir / "input.yaml").string();
    host.options.debug = true;
    // Run is not used here because the prefs folder has to be swapped between the setup, which
    // still finds a real folder, and the first scene.
    ASSERT_TRUE(SetupHost(host));
    fs::rename(dir / "prefs", dir / "moved");
    std::ofstream(dir / "prefs") << "a file, not a folder";
    ASSERT_TRUE(StartFirstScene(host));

    LogCapture log;
    // Being unable to save does not count as a failed run, so the exit code stays 0.
    EXPECT_EQ(RunHeadless(host), 0);
    const nlohmann::json report = MakeReport(*host.engine, HostReport(host));
    // Level 1 from the prefs plus two wins makes 3; the coins below are two wins at the 25 that
    // game.yaml gives per level.
    EXPECT_EQ(report["levelNumber"], 3) << "both wins count in play";
    EXPECT_EQ(report["coins"], 50);
    auto* notice = host.engine->scene().FindByPath("/UI/SaveNotice");
    ASSERT_TRUE(notice);
    auto* shown = notice->GetComponent<game::UISaveNotice>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->notice(), "Progress can't be saved: Not a directory");
    int notices = 0;
    // Adds 1 for each line that begins with the text; a line that has it further in is not
    // counted.
    for (const auto& line : log.Lines()) notices += line.text.find("Progress can't be saved") == 0;
    EXPECT_EQ(notices, 1) << "once a session, though every win saved";
    // The prefs file moved along with its folder, so a save that had still reached it would show
    // here as 2 or 3.
    EXPECT_EQ(Prefs(dir / "moved").GetInt("Level"), 1) << "the old file is left as it was";
}

TEST_F(ReliabilityTest, EntriesAfterTheLastFrameFailTheRunWithTheirPlace) {
    nlohmann::json report;
    LogCapture log;
    EXPECT_EQ(Run("- {frame: 5, release: true}\n- {frame: 500, release: true}\n", 20, report), 3);
    EXPECT_TRUE(log.Contains("input.yaml:2:3: entry for frame 500 comes after the last frame"));
}

// Many level cycles through the shipped content: start, win or lose, go on. The sanitizer
// build runs it for thousands of frames (TETHER_SOAK_FRAMES).
TEST_F(ReliabilityTest, ManyLevelCyclesRunCleanly) {
    const char* env = std::getenv("TETHER_SOAK_FRAMES");
    // Text that is not a number gives 0 frames, and the loop below then adds no cycle.
    const int frames = env ? std::atoi(env) : 700;
    Prefs(dir / "prefs").SetInt("Level", 1);  // from the second level on, debug buttons end levels
    std::string script;
    int wins = 0;
    // The last click of a cycle comes at f + 80, so a cycle is added only when it ends before the
    // last frame; a later entry would make the run exit with 3. With 700 frames, f goes from 100
    // to 550, which makes six cycles.
    for (int f = 100, n = 0; f + 90 < frames; f += 90, ++n) {
        // Every fourth cycle is lost, so the way through the retry button is played too. Of six
        // cycles, the one with n = 3 is lost and five are won.
        const bool win = n % 4 != 3;
        wins += win;
        script += "- {frame: " + std::to_string(f) + ", click: StartButton}\n";
        script += "- {frame: " + std::to_string(f + 40) + ", click: " +
                  (win ? "WinButton" : "LoseButton") + "}\n";
        script += "- {frame: " + std::to_string(f + 80) + ", click: " +
                  (win ? "ContinueButton" : "RetryButton") + "}\n";
    }
    nlohmann::json report;
    // An assertion, because the report says nothing useful about the cycles when the run did not
    // start or was cut short.
    ASSERT_EQ(Run(script, frames, report), 0);
    // A lost level is played again and adds neither a level nor coins. The default run ends at
    // level 1 + 5 = 6 with 25 * 5 = 125 coins.
    EXPECT_EQ(report["levelNumber"], 1 + wins);
    EXPECT_EQ(report["coins"], 25 * wins);
    // The final continue or retry click leads back to the start screen, which shows that the last
    // cycle was completed as well.
    EXPECT_EQ(report["screenState"], "Start");
}

}  // namespace
}  // namespace tether::app
