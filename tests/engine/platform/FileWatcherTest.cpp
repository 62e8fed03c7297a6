// The platform's file watcher: saves in place and saves by renaming over the file are both
// seen, each once; files of the same folder that are not watched are not reported.
#include "engine/platform/FileWatcher.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace tether {
namespace {

namespace fs = std::filesystem;

class FileWatcherTest : public ::testing::Test {
protected:
    FileWatcherTest()
        : dir(fs::temp_directory_path() / ("tether_watch_" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        Write("level.yaml", "a");
        Write("sub/part.yaml", "a");
        Write("other.yaml", "a");
    }
    ~FileWatcherTest() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
    std::string At(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(FileWatcherTest, SavesInPlaceAndByRenameAreSeenOnce) {
    auto watcher = FileWatcher::ForThisPlatform();
    ASSERT_TRUE(watcher->Watch({At("level.yaml"), At("sub/part.yaml")}));
    EXPECT_TRUE(watcher->TakeChanges().empty());

    Write("other.yaml", "b");  // same folder, not watched
    EXPECT_TRUE(watcher->TakeChanges().empty());

    Write("sub/part.yaml", "b");
    Write("level.yaml", "b");
    Write("level.yaml", "c");
    EXPECT_EQ(watcher->TakeChanges(),
              (std::vector<std::string>{At("level.yaml"), At("sub/part.yaml")}));
    EXPECT_TRUE(watcher->TakeChanges().empty());

    // An editor's save: a new file renamed over the watched one.
    Write("level.yaml.tmp", "d");
    fs::rename(dir / "level.yaml.tmp", dir / "level.yaml");
    EXPECT_EQ(watcher->TakeChanges(), std::vector<std::string>{At("level.yaml")});

    // A new watch set drops the old files.
    ASSERT_TRUE(watcher->Watch({At("other.yaml")}));
    Write("level.yaml", "e");
    Write("other.yaml", "e");
    EXPECT_EQ(watcher->TakeChanges(), std::vector<std::string>{At("other.yaml")});
}

}  // namespace
}  // namespace tether
