// The command line: values a run cannot use are refused with the option's name, and the
// report a run writes fails the run when it cannot be written whole.
#include "app/Options.h"
#include "app/Report.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tether::app {
namespace {

// Parses `args`; the exit code (none when the run goes on) and what was printed.
std::optional<int> Parse(std::vector<std::string> args, Options& o, std::string& printed) {
    args.insert(args.begin(), "tether");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    auto* oldOut = std::cout.rdbuf(out.rdbuf());
    auto* oldErr = std::cerr.rdbuf(err.rdbuf());
    auto code = ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    printed = out.str() + err.str();
    return code;
}

TEST(OptionsTest, ValuesARunCannotUseAreRefusedWithTheOptionsName) {
    const std::vector<std::string> refused[] = {
        {"--dt", "nan"},     {"--dt", "inf"},
        {"--dt", "-0.01"},   {"--dt", "0"},
        {"--dt", "5"},       {"--dt", "0.016x"},
        {"--seed", "-1"},    {"--seed", "18446744073709551616"},
        {"--seed", "12abc"}, {"--prefs", ""},
        {"--frames", "-3"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        Options o;
        std::string printed;
        auto code = Parse(args, o, printed);
        ASSERT_TRUE(code.has_value());
        EXPECT_NE(*code, 0);
        EXPECT_NE(printed.find(args[0]), std::string::npos) << printed;
    }
}

TEST(OptionsTest, TheWholeRangeOfEachValueIsTaken) {
    Options o;
    std::string printed;
    EXPECT_FALSE(Parse({"--dt", "1", "--seed", "18446744073709551615", "--prefs", "p"}, o, printed))
        << printed;
    EXPECT_FLOAT_EQ(o.dt, 1.0f);
    EXPECT_TRUE(o.dtGiven);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_FALSE(Parse({"--dt", "0.0166667", "--seed", "0"}, o, printed)) << printed;
    EXPECT_NEAR(o.dt, 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(o.seed, 0u);
}

TEST(OptionsTest, AReportThatCannotBeWrittenWholeFailsTheRun) {
    LogCapture log;
    nlohmann::json report{{"frames", 1}};
    // /dev/full opens and takes the text into the buffer; the write fails only when it is
    // flushed.
    EXPECT_FALSE(WriteReport("/dev/full", report));
    EXPECT_TRUE(log.Contains("cannot write report to /dev/full"));
    EXPECT_FALSE(WriteReport("/nonexistent/folder/report.json", report));
}

}  // namespace
}  // namespace tether::app
