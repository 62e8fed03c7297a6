// JSON-lines analytics: a line is written and flushed per event, so a crash loses nothing
// that was reported before it.
#include "engine/platform/AnalyticsFileClient.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>

namespace tether {

namespace {
std::string NowIso8601() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    // Milliseconds since the epoch modulo 1000 keep just the fraction of the current second:
    // 1700000000123 gives 123, printed as ".123Z".
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return buf;
}

// Two 64-bit draws, each zero-padded to 16 hex digits, give an id of exactly 32 characters.
std::string NewSessionId() {
    // Not the game's seeded generator: sessions must differ between replays of one seed.
    std::random_device device;
    std::mt19937_64 gen(
        (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                  static_cast<unsigned long long>(gen()));
    return buf;
}
}  // namespace

AnalyticsFileClient::AnalyticsFileClient(std::filesystem::path file) : _file(std::move(file)) {}

void AnalyticsFileClient::Initialize() {
    // A repeated call keeps the session id and writes no second session_start line.
    if (_initialized) return;
    std::error_code ec;
    // A bare file name has no directory to create. An error in `ec` is not acted on here; it shows
    // when AppendLine cannot open the file.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    _sessionId = NewSessionId();
    // Set whether or not the session_start line gets written: each append reopens the file, so
    // later events can still succeed.
    _initialized = true;
    AppendLine(nlohmann::json{
        {"event", "session_start"}, {"timestamp", NowIso8601()}, {"session", _sessionId}}
                   .dump());
}

bool AnalyticsFileClient::SendProgression(ProgressionStatus status,
                                          const std::string& progression) {
    if (!_initialized) {
        // Only the first dropped event is logged; later ones just return false.
        if (!_warnedUninitialized)
            Log::Warning("analytics: event '", progression, "' dropped, client not initialised");
        _warnedUninitialized = true;
        return false;
    }
    nlohmann::json line{{"event", "progression"},
                        {"status", ProgressionStatusName(status)},
                        {"progression", progression},
                        {"timestamp", NowIso8601()},
                        {"session", _sessionId}};
    // Only progression lines that were written are counted, so session_start never is.
    if (!AppendLine(line.dump())) return false;
    ++_eventsSent;
    return true;
}

bool AnalyticsFileClient::AppendLine(const std::string& line) {
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    out.close();  // what is still buffered fails only here on a full disk
    // One check covers open, write and close, since a failure in any of them leaves the stream in
    // a failed state.
    if (!out) {
        Log::Error("analytics: cannot append to ", _file.string());
        return false;
    }
    return true;
}

}  // namespace tether
