#include "engine/platform/web/AnalyticsWebClient.h"

#include <emscripten.h>

namespace tether {

namespace {
EM_JS(int, StoreLine, (const char* key, const char* text, int maxLines), {
    const line = UTF8ToString(text);
    console.log("analytics " + line);
    try {
        const name = UTF8ToString(key);
        let lines = JSON.parse(localStorage.getItem(name) || "[]");
        if (!Array.isArray(lines)) lines = [];
        lines.push(line);
        localStorage.setItem(name, JSON.stringify(lines.slice(-maxLines)));
        return 1;
    } catch (e) {
        return 0;  // no storage (a private window, storage full): the console has the line
    }
});
}  // namespace

AnalyticsWebClient::AnalyticsWebClient() : AnalyticsFileClient({}) {}

bool AnalyticsWebClient::AppendLine(const std::string& line) {
    StoreLine(kStoreKey, line.c_str(), static_cast<int>(kMaxStoredLines));
    return true;  // the console always takes the line
}

}  // namespace tether
