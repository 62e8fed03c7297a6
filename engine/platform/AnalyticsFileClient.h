// Analytics that append one JSON line per event to a file, each with a timestamp and the
// session id; the embedded default, readable by tools and tests.
#pragma once

#include "engine/platform/AnalyticsClient.h"

#include <filesystem>
#include <string>

namespace tether {

class AnalyticsFileClient : public AnalyticsClient {
public:
    /// Lines go to `file`; its directory is created on Initialize when missing.
    explicit AnalyticsFileClient(std::filesystem::path file);

    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    bool SendProgression(ProgressionStatus status, const std::string& progression) override;
    int EventsSent() const override { return _eventsSent; }

    const std::filesystem::path& file() const { return _file; }
    const std::string& sessionId() const { return _sessionId; }

protected:
    /// Writes one finished line; false when it could not be kept.
    virtual bool AppendLine(const std::string& line);

private:
    std::filesystem::path _file;
    std::string _sessionId;
    bool _initialized = false;
    bool _warnedUninitialized = false;
    int _eventsSent = 0;
};

}  // namespace tether
