// Preferences survive a restart of the store; a damaged file reads as defaults, is kept for
// inspection and is reported once.
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace tether::test {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::temp_directory_path() /
               ("tether-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // A store whose file holds Level 7, Coins 125 and HapticEnabled 0.
    std::string SavedFile() {
        Prefs prefs(_dir);
        prefs.SetInt("Level", 7);
        prefs.SetInt("Coins", 125);
        prefs.SetInt("HapticEnabled", 0);
        return Read(prefs.file());
    }

    fs::path _dir;
};

TEST_F(PrefsTest, ValuesSurviveARestartOfTheStore) {
    {
        Prefs prefs(_dir / "nested");  // the folder is made on first use
        EXPECT_EQ(prefs.GetInt("Level", 1), 1);
        EXPECT_FALSE(prefs.HasKey("Level"));
        prefs.SetInt("Level", 12);
        prefs.SetInt("Coins", -3);
        prefs.SetInt("Coins", 250);
        prefs.SetInt("Gone", 5);
        prefs.DeleteKey("Gone");
    }
    LogCapture log;
    Prefs again(_dir / "nested");
    EXPECT_EQ(again.GetInt("Level", 1), 12);
    EXPECT_EQ(again.GetInt("Coins"), 250);
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(again.damagedCopy().empty());
    EXPECT_FALSE(fs::exists(again.file().string() + ".tmp")) << "the temporary was renamed";
}

TEST_F(PrefsTest, ExtremeValuesAndOddKeysRoundTrip) {
    {
        Prefs prefs(_dir);
        prefs.SetInt("min", std::numeric_limits<int>::min());
        prefs.SetInt("max", std::numeric_limits<int>::max());
        prefs.SetInt("with space and ünïcode", 3);
    }
    Prefs again(_dir);
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(again.GetInt("with space and ünïcode"), 3);
}

TEST_F(PrefsTest, KeysThatWouldBreakTheFileAreRefusedAndNothingIsLost) {
    {
        Prefs prefs(_dir);
        prefs.SetInt("Level", 4);
        LogCapture log;
        for (const char* bad : {"", "a=b", "two\nlines", "cr\r"}) prefs.SetInt(bad, 9);
        EXPECT_EQ(log.Count(LogLevel::Error), 4);
    }
    LogCapture log;
    Prefs again(_dir);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the file is still sound";
    EXPECT_EQ(again.GetInt("Level"), 4);
    EXPECT_FALSE(again.HasKey("a"));
}

TEST_F(PrefsTest, DamagedFileReadsAsDefaultsKeepsACopyAndWarnsOnce) {
    const std::string good = SavedFile();
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"truncated in a value", good.substr(0, good.size() / 2)},
        {"end line lost", good.substr(0, good.rfind("end"))},
        {"count disagrees", good.substr(0, good.rfind("end")) + "end 9\n"},
        {"text after the end", good + "Level=99\n"},
        {"not a number", "tether-prefs 1\nLevel=seven\nend 1\n"},
        {"another format", "<prefs><Level>7</Level></prefs>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        Write(_dir / "prefs.txt", c.text);

        LogCapture log;
        Prefs prefs(_dir);
        EXPECT_EQ(prefs.GetInt("Level", 1), 1);
        EXPECT_EQ(prefs.GetInt("Coins", 0), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        ASSERT_FALSE(prefs.damagedCopy().empty());
        EXPECT_EQ(Read(prefs.damagedCopy()), c.text);

        // The next write replaces the damaged file with a sound one; the copy stays.
        prefs.SetInt("Level", 2);
        LogCapture later;
        Prefs restarted(_dir);
        EXPECT_EQ(restarted.GetInt("Level", 1), 2);
        EXPECT_EQ(later.Count(LogLevel::Warning), 0);
        EXPECT_EQ(Read(prefs.damagedCopy()), c.text);
    }
}

TEST_F(PrefsTest, ReloadSeesWhatAnotherStoreWrote) {
    Prefs reader(_dir);
    Prefs writer(_dir);
    writer.SetInt("Coins", 40);
    EXPECT_EQ(reader.GetInt("Coins"), 0);
    reader.Reload();
    EXPECT_EQ(reader.GetInt("Coins"), 40);
    writer.DeleteAll();
    reader.Reload();
    EXPECT_FALSE(reader.HasKey("Coins"));
}

}  // namespace
}  // namespace tether::test
