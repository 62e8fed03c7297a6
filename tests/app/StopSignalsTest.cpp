// A headless run stopped by a signal ends at the end of its frame, writes its report and
// exits with 128 + the signal's number.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tether::app {
namespace {

namespace fs = std::filesystem;

TEST(StopSignalsTest, AStoppedRunWritesItsReportAndNamesTheSignalInItsExitCode) {
    const fs::path dir =
        fs::temp_directory_path() / ("tether_signals_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* content = std::getenv("TETHER_CONTENT");
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string report = (dir / ("report_" + std::to_string(signal) + ".json")).string();
        const std::string prefs = (dir / "prefs").string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl(TETHER_EXECUTABLE, TETHER_EXECUTABLE, "--headless", "--frames", "100000000",
                    "--content", content ? content : "content", "--prefs", prefs.c_str(),
                    "--report", report.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        // Long enough for the program to be running; a signal during its start stops it at
        // the first frame all the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game";
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        std::ifstream in(report);
        ASSERT_TRUE(in) << "no report";
        const auto written = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(written.is_object());
        EXPECT_LT(written["frames"].get<long>(), 100000000);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tether::app
