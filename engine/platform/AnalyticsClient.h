// The analytics service as the game sees it: initialise once, then report level progression.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tether {

enum class ProgressionStatus { Complete, Fail };

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    /// Opens the session; events sent before it are dropped with a warning.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// Reports a progression step such as "level_3"; false when the event could not be recorded.
    virtual bool SendProgression(ProgressionStatus status, const std::string& progression) = 0;
    /// Progression events recorded since start.
    virtual int EventsSent() const = 0;

    /// The embedded client of the platform the game runs on, keeping its lines under the
    /// preference folder `prefsDir` or wherever that platform keeps them.
    static std::unique_ptr<AnalyticsClient> ForThisPlatform(const std::filesystem::path& prefsDir);
};

/// "complete" or "fail", the wire names of the statuses.
const char* ProgressionStatusName(ProgressionStatus status);

}  // namespace tether
