// Reading scripted input: what a script may say, and how each mistake is reported.
#include "app/InputScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tether::app {
namespace {

using Kind = InputScriptEntry::Kind;

// The tests hand script text to Parse, or a path to Load, and check either the entries that come
// back or the first message put into the caller's errors vector. A refused script comes back as a
// false result, so success and failure are told apart by that result and the messages explain it.
// The last two tests go on to playback against a bare Engine: looking up click targets, then
// running BeforeFrame ahead of each Frame call.
TEST(InputScriptTest, ReadsClicksSticksAndReleasesInFrameOrder) {
    std::vector<std::string> errors;
    auto script = InputScript::Parse(R"(
- {frame: 200, click: /UI/Start/StartButton}
- {frame: 120, stick: [0.6, -0.8]}
- {frame: 180, release: true}
- frame: 200
  click: RetryButton
)",
                                     "cycle.yaml", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
    // Written as frames 200, 120, 180, 200, the entries come back as 120, 180, 200, 200, so the
    // sort has to be stable for the two at 200.
    const auto& e = script->entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, Kind::Stick);
    EXPECT_EQ(e[0].frame, 120);
    EXPECT_FLOAT_EQ(e[0].stick.y, -0.8f);
    EXPECT_EQ(e[1].kind, Kind::Release);
    EXPECT_EQ(e[2].target, "/UI/Start/StartButton");  // same frame: written order kept
    EXPECT_EQ(e[3].target, "RetryButton");
    EXPECT_EQ(e[2].where, "cycle.yaml:2:3");
}

TEST(InputScriptTest, EveryMalformedEntryIsReportedWithItsPlace) {
    struct Case {
        std::string text;
        std::string message;  // a fragment of the first error
    };
    // Most rows pin only the wording. The first also pins the place: in "- {frame: 0, ..." the
    // value 0 is the 11th character, so the error points at the bad value rather than at the
    // entry. The last row is broken YAML, for which only the file and line are fixed.
    const std::vector<Case> cases{
        {"- {frame: 0, click: A}", "s.yaml:1:11: frame is a whole number"},
        {"- {frame: 2.5, click: A}", "frame is a whole number"},
        {"- {click: A}", "needs a frame"},
        {"- {frame: 3}", "exactly one of click, stick, release"},
        {"- {frame: 3, click: A, release: true}", "exactly one of"},
        {"- {frame: 3, stick: [2, 0]}", "each axis from -1 to 1"},
        {"- {frame: 3, stick: [0.5]}", "stick is [x, y]"},
        {"- {frame: 3, release: false}", "release is written release: true"},
        {"- {frame: 3, clik: A}", "unknown key 'clik'"},
        {"- {frame: 3, frame: 4, click: A}", "appears twice"},
        {"- 42", "an entry is a map"},
        {"frame: 3", "a script is a list"},
        {"- {frame: 3, click: [", "s.yaml:1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.yaml", errors));
        // Stops the test here if there is no message, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    }
}

TEST(InputScriptTest, AnEmptyScriptPlaysNothingAndAMissingFileIsAnError) {
    std::vector<std::string> errors;
    auto empty = InputScript::Parse("", "e.yaml", errors);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->finished());
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.yaml", errors));
    // The vector is shared by both calls, so a size of 1 also proves that the empty script
    // reported nothing.
    ASSERT_EQ(errors.size(), 1u);
}

// Only a regular script file of bounded size is read; anything else is refused with its
// place, never followed (a FIFO would hang, /dev/zero would never end).
TEST(InputScriptTest, OnlyARegularFileWithinTheLimitsIsRead) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart, and the folder is cleared first in case an earlier
    // run left one with the same id.
    const fs::path dir = fs::temp_directory_path() / ("tether_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo.yaml").c_str(), 0600), 0);
    // Two characters, kMaxBytes of filler and a newline make the file 3 bytes too long: 1048576 +
    // 3 = 1048579, the number expected below. As a YAML comment the content is valid, so only the
    // size can be at fault.
    std::ofstream(dir / "big.yaml") << "# " << std::string(InputScript::kMaxBytes, 'x') << "\n";
    {
        // The inner scope closes the stream, so the whole file is on disk before Load reads it.
        std::ofstream many(dir / "many.yaml");
        for (std::size_t i = 0; i <= InputScript::kMaxEntries; ++i)
            many << "- {frame: " << i + 1 << ", release: true}\n";
    }
    std::ofstream(dir / "two.yaml") << "- {frame: 1, release: true}\n---\n- {frame: 2, release: true}\n";
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.string(), ":1:1: input script refused: it is a folder"},
        {(dir / "fifo.yaml").string(), ":1:1: input script refused: it is not a regular file"},
        {"/dev/zero", "/dev/zero:1:1: input script refused: it is not a regular file"},
        {(dir / "big.yaml").string(), ":1:1: input script refused: it is 1048579 bytes, more than"},
        {(dir / "many.yaml").string(), "many.yaml:20001:3: more than 20000 entries"},
        {(dir / "two.yaml").string(), "two.yaml:2:1: a second YAML document starts here"},
        {(dir / "none.yaml").string(), "none.yaml: cannot read the input script"},
    };
    // Messages for files in the temporary folder leave out its path, which changes with each
    // process. The missing file has no line or column, since there was no text to point into.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::Load(c.path, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    }
    fs::remove_all(dir);
}

// Found by fuzzing: broken text after a first document once made the reader loop forever.
TEST(InputScriptTest, AScriptOfAsManyOfTheLongestEntriesAsAllowedIsRead) {
    std::string text;
    // Exactly kMaxEntries entries, the largest count accepted. At up to 39 bytes each they total
    // less than 780000 bytes, so a full script of stick entries also fits within kMaxBytes.
    for (std::size_t i = 0; i < InputScript::kMaxEntries; ++i)
        text += "- {frame: " + std::to_string(i + 1) + ", stick: [0.25, -0.75]}\n";
    std::vector<std::string> errors;
    auto script = InputScript::Parse(text, "long.yaml", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(script->entries().size(), InputScript::kMaxEntries);
}

TEST(InputScriptTest, BrokenTextAfterTheFirstDocumentIsRefusedAtOnce) {
    // The literal is split after \x1f because a hex escape takes every hex digit that follows, and
    // the 1 would otherwise become part of it.
    const std::string text =
        "- {frame:\x1f" "1}\n, {frame: 130, {tick: [0.6, -0.8]}\non}0\n  click:\xc9RetryButton\n";
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse(text, "s.yaml", errors));
    ASSERT_FALSE(errors.empty());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the script's name.
    EXPECT_EQ(errors.front().rfind("s.yaml:", 0), 0u) << errors.front();
}

TEST(InputScriptTest, ClickTargetsArePathsOrUniqueNames) {
    Engine engine;
    GameObject& ui = engine.scene().CreateObject("UI");
    engine.scene().CreateObject("StartButton", &ui.transform());
    engine.scene().CreateObject("Label", &ui.transform());
    // A second Label, this one at the root, makes the bare name ambiguous. The lookup must then
    // return null and give the count, not pick one of the two.
    engine.scene().CreateObject("Label");
    std::string why;
    EXPECT_NE(InputScript::FindTarget(engine, "/UI/StartButton", why), nullptr);
    EXPECT_NE(InputScript::FindTarget(engine, "StartButton", why), nullptr);
    EXPECT_EQ(InputScript::FindTarget(engine, "/UI/Missing", why), nullptr);
    EXPECT_NE(why.find("no object at /UI/Missing"), std::string::npos);
    EXPECT_EQ(InputScript::FindTarget(engine, "Label", why), nullptr);
    EXPECT_NE(why.find("2 objects are named Label"), std::string::npos);
}

TEST(InputScriptTest, EntriesThatCannotBePlayedAreCounted) {
    Engine engine;  // no input system, no objects
    std::vector<std::string> errors;
    auto script = InputScript::Parse("- {frame: 1, click: Nothing}\n- {frame: 2, stick: [1, 0]}",
                                     "s.yaml", errors);
    ASSERT_TRUE(script);
    // Must exist before the first BeforeFrame, so that it sees the error logged for each of the
    // two entries.
    LogCapture capture;
    script->BeforeFrame(engine);
    EXPECT_EQ(script->failures(), 1);
    // Moves the engine on a frame, so the next BeforeFrame reaches the entry for frame 2. An entry
    // for frame N is played just before the Nth Frame call.
    engine.Frame(1.0f / 60.0f);
    script->BeforeFrame(engine);
    EXPECT_EQ(script->failures(), 2);
    // A failed entry is used up like a played one, so a script with failures still comes to its
    // end.
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace tether::app
