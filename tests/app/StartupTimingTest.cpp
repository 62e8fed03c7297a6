// The start-up milestones a windowed run reports: the launcher's clock reading, and marks.
#include "app/StartupTiming.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace tether::app {
namespace {

using Clock = StartupTiming::Clock;

// Gives whole nanoseconds since this clock's epoch, the text form LaunchTime reads back. A reading
// of another clock would count from a different epoch.
std::string Ns(Clock::time_point t) {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
}

TEST(StartupTimingTest, OnlyARecentReadingOfThisClockIsTakenAsTheLaunch) {
    // Read once, so every case is offset from the same instant. LaunchTime runs a little later,
    // which only makes the 30 ms reading slightly older.
    const Clock::time_point now = Clock::now();
    struct Case {
        std::string value;
        bool taken;
    } cases[] = {
        {Ns(now - std::chrono::milliseconds(30)), true},
        {"", false},
        {"12ms", false},
        {"-5", false},
        {"0", false},
        {Ns(now + std::chrono::seconds(10)), false},   // from the future
        {Ns(now - std::chrono::minutes(5)), false},    // another launch
        {"99999999999999999999999999", false},         // out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Clock::time_point t;
        EXPECT_EQ(StartupTiming::LaunchTime(c.value.c_str(), t), c.taken);
    }
    Clock::time_point unused;
    // getenv returns null for an unset variable, so null has to be refused just like unusable
    // text.
    EXPECT_FALSE(StartupTiming::LaunchTime(nullptr, unused));
}

TEST(StartupTimingTest, MilestonesAreKeptOnceInMillisecondsFromTheLaunch) {
    const std::string launch = Ns(Clock::now() - std::chrono::milliseconds(40));
    ::setenv("TETHER_LAUNCH_NS", launch.c_str(), 1);
    // The variable must be set until Begin has run, and is removed afterwards so that the second
    // object below finds no launch reading.
    StartupTiming timing;
    timing.Begin();
    ::unsetenv("TETHER_LAUNCH_NS");
    EXPECT_GE(timing.Ms("main"), 40.0);
    EXPECT_LT(timing.Ms("main"), 40000.0);
    EXPECT_FALSE(timing.Has("firstFrame"));
    // A milestone not yet marked reads as negative, which keeps it distinct from one reached at 0
    // ms.
    EXPECT_LT(timing.Ms("firstFrame"), 0.0);
    timing.Mark("firstFrame");
    const double first = timing.Ms("firstFrame");
    // Without this gap the two marks could be too close to tell apart, and an overwritten value
    // might pass unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    timing.Mark("firstFrame");  // later frames do not move it
    EXPECT_DOUBLE_EQ(timing.Ms("firstFrame"), first);
    EXPECT_GE(first, timing.Ms("main"));
    nlohmann::json j = timing.ToJson();
    EXPECT_EQ(j["from"], "launch");
    EXPECT_DOUBLE_EQ(j["firstFrameMs"].get<double>(), first);

    // With no launch reading, time counts from main itself, so its mark is near 0 ms instead of
    // the 40 or more above.
    StartupTiming fromMain;
    fromMain.Begin();
    EXPECT_EQ(fromMain.ToJson()["from"], "main");
    EXPECT_LT(fromMain.Ms("main"), 1.0);
}

}  // namespace
}  // namespace tether::app
