// How long the game takes to come up: milestones of one run (main entered, window open,
// renderer ready, first frame shown, start screen shown) in milliseconds since launch.
// A launcher that sets TETHER_LAUNCH_NS (CLOCK_MONOTONIC nanoseconds, taken just before it
// starts the game) gets times that include loading and dynamic linking; without it the
// clock starts when main() is entered. Written to the --report summary as "startup".
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace tether::app {

class StartupTiming {
public:
    using Clock = std::chrono::steady_clock;

    /// Starts the clock at the launcher's time, or now; records "main".
    void Begin();
    /// Records a milestone once (later marks of the same name are ignored).
    void Mark(const std::string& name);
    bool Has(const std::string& name) const;
    /// Milliseconds from launch to the milestone; negative when it was not reached.
    double Ms(const std::string& name) const;
    /// {"from": "launch" | "main", "<milestone>Ms": ...}.
    nlohmann::json ToJson() const;

    /// The launcher's variable, parsed; false when it is absent or not a clock reading.
    static bool LaunchTime(const char* value, Clock::time_point& out);

private:
    Clock::time_point _start{};
    bool _fromLaunch = false;
    std::vector<std::pair<std::string, Clock::time_point>> _marks;
};

}  // namespace tether::app
