// Analytics in a browser page: the same JSON lines as the file client, written to the
// console and to a bounded store in the page's localStorage (the newest lines kept), so a
// long session never fills the browser's storage.
#pragma once

#include "engine/platform/AnalyticsFileClient.h"

#include <cstddef>

namespace tether {

class AnalyticsWebClient : public AnalyticsFileClient {
public:
    /// Lines kept in the store; the oldest go first.
    static constexpr std::size_t kMaxStoredLines = 200;
    /// The localStorage key of the stored lines (a JSON array of line strings).
    static constexpr const char* kStoreKey = "tether.analytics";

    AnalyticsWebClient();

protected:
    bool AppendLine(const std::string& line) override;
};

}  // namespace tether
