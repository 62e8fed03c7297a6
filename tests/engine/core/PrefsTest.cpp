// Preferences survive a restart of the store; a damaged file reads as defaults, is kept for
// inspection and is reported once.
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace tether::test {
namespace {

namespace fs = std::filesystem;

// Runs the preference store against real files in a folder private to each test. The usual path is
// to let one store write, or to put chosen bytes at prefs.txt, then open another store on the same
// folder and compare its values, its log output and any damaged copy it set aside. Since a store
// reads its file when it is constructed, a log capture has to be created before the store whose
// loading it should observe.
class PrefsTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart, and leftovers of an earlier run are
    // cleared. The folder itself is not created here, so tests that write files directly must make
    // it first.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::temp_directory_path() /
               ("tether-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Binary mode keeps line ends and NUL bytes as they are. A file that cannot be opened reads as
    // an empty string.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& file, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a store opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // A store whose file holds Level 7, Coins 125 and HapticEnabled 0.
    std::string SavedFile() {
        Prefs prefs(_dir);
        prefs.SetInt("Level", 7);
        prefs.SetInt("Coins", 125);
        prefs.SetInt("HapticEnabled", 0);
        // The store is still alive at this point, so the text is on disk because each SetInt saved
        // it, not because a destructor did.
        return Read(prefs.file());
    }

    // The store's folder; tests may delete and rebuild it between cases.
    fs::path _dir;
};

TEST_F(PrefsTest, ValuesSurviveARestartOfTheStore) {
    {
        Prefs prefs(_dir / "nested");  // the folder is made on first use
        EXPECT_EQ(prefs.GetInt("Level", 1), 1);
        // Asking with a default of 1 must not store that default.
        EXPECT_FALSE(prefs.HasKey("Level"));
        prefs.SetInt("Level", 12);
        prefs.SetInt("Coins", -3);
        prefs.SetInt("Coins", 250);
        prefs.SetInt("Gone", 5);
        prefs.DeleteKey("Gone");
    }
    // Created before the second store so that it catches anything logged while loading.
    LogCapture log;
    Prefs again(_dir / "nested");
    EXPECT_EQ(again.GetInt("Level", 1), 12);
    EXPECT_EQ(again.GetInt("Coins"), 250);
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(again.damagedCopy().empty());
    for (auto& e : fs::directory_iterator(_dir / "nested"))
        EXPECT_EQ(e.path().filename(), "prefs.txt") << "the temporary was renamed";
}

TEST_F(PrefsTest, ExtremeValuesAndOddKeysRoundTrip) {
    {
        Prefs prefs(_dir);
        // The smallest int has a magnitude one larger than the largest int, so a reader that
        // parsed the digits first and negated afterwards would overflow.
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
        // An empty key, an equals sign, a line feed and a carriage return would each disturb the
        // line format. Each refusal logs one error, hence 4.
        for (const char* bad : {"", "a=b", "two\nlines", "cr\r"}) prefs.SetInt(bad, 9);
        EXPECT_EQ(log.Count(LogLevel::Error), 4);
    }
    // A new capture, so that only messages from reopening the file are counted.
    LogCapture log;
    Prefs again(_dir);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the file is still sound";
    EXPECT_EQ(again.GetInt("Level"), 4);
    // Had "a=b" been written, the line would have read back as a key "a".
    EXPECT_FALSE(again.HasKey("a"));
}

// Each bad line costs only its own key; forms a hand edit leaves behind are read as meant.
TEST_F(PrefsTest, DamageLosesOnlyTheKeysItTouches) {
    const std::string good = SavedFile();  // Level 7, Coins 125, HapticEnabled 0
    constexpr int kDefault = -1;
    struct Case {
        const char* what;
        std::string text;
        int level, coins, haptic;  // what each key reads as (kDefault: its default)
        bool damaged;
        std::string named = {};  // a part of the warning
    } cases[] = {
        {"CRLF line ends", "tether-prefs 1\r\nCoins=125\r\nHapticEnabled=0\r\nLevel=7\r\nend 3\r\n",
         7, 125, 0, false},
        {"spaces around =", "tether-prefs 1\nCoins = 125\nHapticEnabled= 0\n  Level =7 \nend 3\n",
         7, 125, 0, false},
        {"a plus sign", "tether-prefs 1\nCoins=+125\nHapticEnabled=0\nLevel=7\nend 3\n", 7, 125, 0,
         false},
        {"no final newline", good.substr(0, good.size() - 1), 7, 125, 0, false},
        {"coins out of range", "tether-prefs 1\nCoins=99999999999\nHapticEnabled=0\nLevel=7\nend 3\n",
         7, kDefault, 0, true},
        {"level not a number", "tether-prefs 1\nCoins=125\nHapticEnabled=0\nLevel=seven\nend 3\n",
         kDefault, 125, 0, true},
        {"two signs", "tether-prefs 1\nCoins=++125\nHapticEnabled=0\nLevel=7\nend 3\n", 7,
         kDefault, 0, true},
        {"line without =", "tether-prefs 1\nCoins=125\nHapticEnabled\nLevel=7\nend 3\n", 7, 125,
         kDefault, true},
        {"truncated in a value", good.substr(0, good.find("Level=") + 6), kDefault, 125, 0, true},
        // Without the end line the last line may be cut anywhere: it is not believed.
        {"end line lost", good.substr(0, good.rfind("end")), kDefault, 125, 0, true,
         "line 4: the last line, Level, may be cut short"},
        {"cut in the last number", "tether-prefs 1\nHapticEnabled=0\nLevel=7\nCoins=117", 7,
         kDefault, 0, true, "line 4: the last line, Coins, may be cut short"},
        {"cut after a repeated key", "tether-prefs 1\nCoins=125\nLevel=7\nCoins=12", 7, 125,
         kDefault, true, "Coins, may be cut short"},
        {"count disagrees", good.substr(0, good.rfind("end")) + "end 9\n", 7, 125, 0, true},
        {"text after the end", good + "Level=99\n", 7, 125, 0, true},
        {"no header", "Coins=125\nLevel=7\n", kDefault, 125, kDefault, true},
        {"NUL bytes", std::string("tether-prefs 1\nCoins=125\n\0\0\0\0\nLevel=7\nend 3\n", 44), 7,
         125, kDefault, true},
        {"another format", "<prefs><Level>7</Level></prefs>", kDefault, kDefault, kDefault, true},
        {"empty", "", kDefault, kDefault, kDefault, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        Write(_dir / "prefs.txt", c.text);

        LogCapture log;
        Prefs prefs(_dir);
        EXPECT_EQ(prefs.GetInt("Level", kDefault), c.level);
        EXPECT_EQ(prefs.GetInt("Coins", kDefault), c.coins);
        EXPECT_EQ(prefs.GetInt("HapticEnabled", kDefault), c.haptic);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.damaged ? 1 : 0);
        if (!c.named.empty()) {
            EXPECT_TRUE(log.Contains(c.named));
        }
        if (!c.damaged) {
            EXPECT_TRUE(prefs.damagedCopy().empty());
            continue;
        }
        ASSERT_FALSE(prefs.damagedCopy().empty());
        EXPECT_EQ(Read(prefs.damagedCopy()), c.text);

        // The sound keys were written back at once: the next start reads a clean file.
        LogCapture later;
        Prefs restarted(_dir);
        EXPECT_EQ(restarted.GetInt("Level", kDefault), c.level);
        EXPECT_EQ(restarted.GetInt("Coins", kDefault), c.coins);
        EXPECT_EQ(later.Count(LogLevel::Warning), 0);
        EXPECT_EQ(Read(prefs.damagedCopy()), c.text);
    }
}

// What stands at the file's place may be no file at all: nothing hangs, nothing is read
// whole, and the start goes on with defaults.
TEST_F(PrefsTest, OnlyARegularFileOfSaneSizeIsRead) {
    struct Case {
        const char* what;
        // Receives the path of prefs.txt, which does not exist yet, and puts something there.
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }},
        {"a file of 1 GB",
         [](const fs::path& f) {
             std::ofstream(f) << "tether-prefs 1\n";
             fs::resize_file(f, 1u << 30);  // sparse: no disk is used
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself and not what it points to, so the row with /dev/zero leaves the
        // device alone.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        c.make(_dir / "prefs.txt");
        LogCapture log;
        Prefs prefs(_dir);
        EXPECT_FALSE(prefs.HasKey("Level"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        // Moved aside whole, so the next save makes a sound file in its place.
        ASSERT_FALSE(prefs.damagedCopy().empty());
        // symlink_status looks at the link itself; following it would only prove that /dev/zero
        // exists.
        EXPECT_TRUE(fs::exists(fs::symlink_status(prefs.damagedCopy())));
        prefs.SetInt("Level", 3);
        // Also without following links, which proves that the save made a real file and did not
        // write through whatever stood there.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(prefs.file())));
        EXPECT_EQ(Prefs(_dir).GetInt("Level"), 3);
    }
}

TEST_F(PrefsTest, EveryDamagedFileIsKeptUnderItsOwnNameUpToAFew) {
    fs::create_directories(_dir);
    std::set<std::string> kept;
    // Three more rounds than the store keeps, so exactly the copies numbered 0, 1 and 2 must be
    // dropped.
    for (int i = 0; i < Prefs::kMaxDamagedCopies + 3; ++i) {
        const std::string text = "damage number " + std::to_string(i);
        Write(_dir / "prefs.txt", text);
        Prefs prefs(_dir);
        EXPECT_EQ(Read(prefs.damagedCopy()), text);
        // A set of names: a reused name would leave it smaller than the number of rounds.
        kept.insert(prefs.damagedCopy().filename().string());
    }
    EXPECT_EQ(kept.size(), static_cast<std::size_t>(Prefs::kMaxDamagedCopies + 3))
        << "no copy overwrote another";
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(_dir))
        if (e.path().filename().string().starts_with("prefs.txt.damaged-"))
            left.push_back(Read(e.path()));
    // Directory order is unspecified, so the texts are sorted. Text order equals number order only
    // while the numbers have one digit; "damage number 10" would sort before "damage number 3".
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), static_cast<std::size_t>(Prefs::kMaxDamagedCopies));
    EXPECT_EQ(left.front(), "damage number 3") << "the oldest went first";
}

TEST_F(PrefsTest, AChangeBatchIsOneSaveAndStoresSharingAFolderNeverMeetInATemporary) {
    Prefs a(_dir);
    Prefs b(_dir);
    {
        // The inner block ends the batch, which is when the changes to a are saved.
        Prefs::Batch batch(a);
        a.SetInt("Level", 4);
        // A temporary third store reads the disk, while a itself already holds the value in
        // memory.
        EXPECT_FALSE(Prefs(_dir).HasKey("Level")) << "nothing is written before the batch ends";
        a.SetInt("Coins", 100);
        b.SetInt("Other", 1);  // another store writing meanwhile
    }
    Prefs after(_dir);
    EXPECT_EQ(after.GetInt("Level"), 4);
    EXPECT_EQ(after.GetInt("Coins"), 100);
    for (auto& e : fs::directory_iterator(_dir))
        EXPECT_EQ(e.path().filename(), "prefs.txt") << "a temporary was left behind";
}

// Two games sharing one preference folder save at the same time: each save still lands
// whole, and neither store trips over the other's temporary file.
TEST_F(PrefsTest, TwoProcessesSavingIntoOneFolderNeverCollide) {
    fs::create_directories(_dir);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child has to leave through _exit. Returning would run the rest of the test and then
        // TearDown, which deletes the folder while the other process may still be saving.
        if (children[c] == 0) {
            int errors = 0;
            {
                LogCapture log;
                Prefs prefs(_dir);
                // One hundred separate saves per process, each under its own key, ending with the
                // value 99.
                for (int i = 0; i < 100; ++i) prefs.SetInt(c == 0 ? "A" : "B", i);
                // Copied out because the capture ends with this block.
                errors = log.Count(LogLevel::Error);
            }
            ::_exit(errors > 0 ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = -1;
        ::waitpid(child, &status, 0);
        // WIFEXITED comes first because the exit code means nothing for a child killed by a
        // signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    LogCapture log;
    Prefs after(_dir);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the file is whole";
    // Only one final value is required: each store writes from its own memory, so the last save
    // need not contain the other's latest number.
    EXPECT_TRUE(after.GetInt("A") == 99 || after.GetInt("B") == 99);
}

// A file where the folder should be stops every save, as root too; the values stay in
// memory, the reason is kept, and the next change saves them all once the folder is back.
// The same for a store that writes in the background, once each save has been written.
class PrefsSaveTest : public PrefsTest, public ::testing::WithParamInterface<bool> {
protected:
    /// A store that writes its saves as the case asks.
    std::unique_ptr<Prefs> Store(const fs::path& folder) {
        auto prefs = std::make_unique<Prefs>(folder);
        if (GetParam()) prefs->WriteInBackground();
        return prefs;
    }
    void Set(Prefs& prefs, const char* key, int value) {
        prefs.SetInt(key, value);
        prefs.Flush();  // nothing to wait for unless in the background
    }
};

TEST_P(PrefsSaveTest, ValuesThatCannotBeSavedStayInMemoryAndTheNextChangeSavesThemAll) {
    fs::create_directories(_dir);
    const fs::path folder = _dir / "store";
    auto prefs = Store(folder);
    Set(*prefs, "Level", 2);
    ASSERT_TRUE(prefs->saveProblem().empty());
    fs::remove_all(folder);
    Write(folder, "not a folder");

    LogCapture log;
    Set(*prefs, "Level", 7);
    Set(*prefs, "Coins", 175);
    EXPECT_EQ(prefs->saveProblem(), "Not a directory");
    EXPECT_EQ(prefs->GetInt("Level"), 7);
    EXPECT_EQ(prefs->GetInt("Coins"), 175);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    fs::remove(folder);
    fs::create_directories(folder);
    Set(*prefs, "HapticEnabled", 0);
    EXPECT_TRUE(prefs->saveProblem().empty());
    Prefs restarted(folder);
    EXPECT_EQ(restarted.GetInt("Level"), 7);
    EXPECT_EQ(restarted.GetInt("Coins"), 175);
    EXPECT_EQ(restarted.GetInt("HapticEnabled", 1), 0);
}
INSTANTIATE_TEST_SUITE_P(Writes, PrefsSaveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InTheBackground" : "AtOnce"; });

// Saves written in the background: a value reads back at once; the file ends with the last
// state whether the store is flushed or simply ends; the after-save step runs on the thread
// that changed the values, never on the writer's (a page copies its files out from there).
TEST_F(PrefsTest, SavesWrittenInTheBackgroundEndWithTheLastStateAndReportOnTheCallersThread) {
    const auto caller = std::this_thread::get_id();
    int afterSaves = 0;
    bool elsewhere = false;
    {
        Prefs prefs(_dir);
        prefs.WriteInBackground();
        prefs.SetAfterSave([&] {
            ++afterSaves;
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
        for (int level = 1; level <= 50; ++level) {
            prefs.SetInt("Level", level);
            EXPECT_EQ(prefs.GetInt("Level"), level);
        }
        prefs.Flush();
        EXPECT_EQ(Prefs(_dir).GetInt("Level"), 50) << "flushed";
        EXPECT_GE(afterSaves, 1);
        {
            Prefs::Batch win(prefs);
            prefs.SetInt("Level", 51);
            prefs.SetInt("Coins", 30);
        }
    }  // ends without a flush
    Prefs restarted(_dir);
    EXPECT_EQ(restarted.GetInt("Level"), 51);
    EXPECT_EQ(restarted.GetInt("Coins"), 30);
    EXPECT_FALSE(elsewhere);
    for (const auto& entry : fs::directory_iterator(_dir))
        EXPECT_EQ(entry.path().filename(), "prefs.txt") << "no temporary is left behind";
}

TEST_F(PrefsTest, ReloadSeesWhatAnotherStoreWrote) {
    Prefs reader(_dir);
    Prefs writer(_dir);
    writer.SetInt("Coins", 40);
    // An open store does not notice the other's save by itself, so the default of 0 comes back
    // until Reload.
    EXPECT_EQ(reader.GetInt("Coins"), 0);
    reader.Reload();
    EXPECT_EQ(reader.GetInt("Coins"), 40);
    writer.DeleteAll();
    reader.Reload();
    EXPECT_FALSE(reader.HasKey("Coins"));
}

}  // namespace
}  // namespace tether::test
