// Analytics lines: one JSON object per event, with status, name, timestamp and session.
#include "engine/platform/AnalyticsFileClient.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tether {
namespace {

// Runs the analytics client against real files in a temporary directory and reads back what
// reached the disk. The directory name carries the process id, so test processes running at once
// do not share it, and it is removed both before and after each test, so no case sees lines left
// by another. The cases then compare the parsed lines with the client's own session id, event
// counter and log output.
class AnalyticsFileClientTest : public ::testing::Test {
protected:
    AnalyticsFileClientTest()
        : dir(std::filesystem::temp_directory_path() /
              ("tether_analytics_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
    }
    ~AnalyticsFileClientTest() override { std::filesystem::remove_all(dir); }

    // A line that is not valid JSON makes the parse throw and so fails the test. A missing file
    // gives an empty vector, because reading from the unopened stream ends at once.
    std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path dir;
};

TEST_F(AnalyticsFileClientTest, WritesOneLinePerEventAfterTheSessionStart) {
    // Nothing has created "nested" at this point, so the lines can only arrive if the client makes
    // the parent directory.
    AnalyticsFileClient client(dir / "nested" / "analytics.jsonl");
    client.Initialize();
    ASSERT_TRUE(client.IsInitialized());
    EXPECT_TRUE(client.SendProgression(ProgressionStatus::Complete, "level_2"));
    EXPECT_TRUE(client.SendProgression(ProgressionStatus::Fail, "level_2"));
    auto lines = Lines(client.file());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "session_start");
    EXPECT_EQ(lines[1]["status"], "complete");
    EXPECT_EQ(lines[2]["status"], "fail");
    EXPECT_EQ(lines[2]["progression"], "level_2");
    for (auto& l : lines) {
        EXPECT_EQ(l["session"], client.sessionId());
        std::string ts = l["timestamp"];
        EXPECT_EQ(ts.size(), 24u) << ts;  // 2026-01-31T12:34:56.789Z
        EXPECT_EQ(ts.back(), 'Z');
    }
    // The session start is written but not counted: three lines in the file, two events sent.
    EXPECT_EQ(client.EventsSent(), 2);
}

TEST_F(AnalyticsFileClientTest, ASecondSessionAppendsWithItsOwnId) {
    AnalyticsFileClient first(dir / "a.jsonl");
    first.Initialize();
    first.SendProgression(ProgressionStatus::Complete, "level_1");
    // The first client still exists when the second one opens the same path. Four lines, two from
    // each session, show that opening did not truncate the file.
    AnalyticsFileClient second(dir / "a.jsonl");
    second.Initialize();
    second.SendProgression(ProgressionStatus::Fail, "level_2");
    auto lines = Lines(dir / "a.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(first.sessionId(), second.sessionId());
    EXPECT_EQ(lines[3]["session"], second.sessionId());
}

TEST_F(AnalyticsFileClientTest, EventsBeforeInitialisationAreDroppedAndNotCounted) {
    AnalyticsFileClient client(dir / "a.jsonl");
    LogCapture capture;
    EXPECT_FALSE(client.SendProgression(ProgressionStatus::Complete, "level_1"));
    EXPECT_FALSE(client.SendProgression(ProgressionStatus::Complete, "level_2"));
    // Two events are dropped but only one warning is logged, so a game that never initialises the
    // client does not flood the log.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(client.EventsSent(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.jsonl"));
}

TEST_F(AnalyticsFileClientTest, AnUnwritableFileIsReportedAsAFailure) {
    std::filesystem::create_directories(dir / "taken");
    AnalyticsFileClient client(dir / "taken");  // a directory where the file should be
    LogCapture capture;
    client.Initialize();
    EXPECT_FALSE(client.SendProgression(ProgressionStatus::Fail, "level_1"));
    EXPECT_EQ(client.EventsSent(), 0);
    EXPECT_GE(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tether
