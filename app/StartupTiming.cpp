/*
 * Keeps the milestones of one run as named clock readings measured against a single start point.
 * Begin clears the list, takes the start from the launcher's variable or else from the present
 * moment, and marks "main", so it has to run before other marks, which it would erase. Ms and
 * ToJson subtract that start when asked.
 */
#include "app/StartupTiming.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace tether::app {

bool StartupTiming::LaunchTime(const char* value, Clock::time_point& out) {
    if (!value || !*value) return false;
    long long ns = 0;
    const char* end = value + std::strlen(value);
    auto [ptr, ec] = std::from_chars(value, end, ns);
    // The whole text must be one positive number: "12x" stops short of the end and an overflowing
    // value sets ec, so both are refused.
    if (ec != std::errc() || ptr != end || ns <= 0) return false;
    Clock::time_point t{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns))};
    // A reading from the future, or from long ago, is not this launch.
    Clock::time_point now = Clock::now();
    if (t > now || now - t > std::chrono::minutes(1)) return false;
    out = t;
    return true;
}

void StartupTiming::Begin() {
    _marks.clear();
    // A refused value leaves _start untouched, hence the fallback below.
    _fromLaunch = LaunchTime(std::getenv("TETHER_LAUNCH_NS"), _start);
    if (!_fromLaunch) _start = Clock::now();
    Mark("main");
}

void StartupTiming::Mark(const std::string& name) {
    if (!Has(name)) _marks.emplace_back(name, Clock::now());
}

bool StartupTiming::Has(const std::string& name) const {
    return std::any_of(_marks.begin(), _marks.end(), [&](const auto& m) { return m.first == name; });
}

double StartupTiming::Ms(const std::string& name) const {
    for (const auto& [n, t] : _marks)
        if (n == name) return std::chrono::duration<double, std::milli>(t - _start).count();
    return -1.0;
}

nlohmann::json StartupTiming::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["from"] = _fromLaunch ? "launch" : "main";
    for (const auto& [n, t] : _marks) j[n + "Ms"] = Ms(n);
    return j;
}

}  // namespace tether::app
