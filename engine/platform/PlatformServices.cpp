// The services a desktop build plays with: SDL rumble for haptics, analytics lines in a file
// under the preference folder. A browser build takes web/PlatformServices.cpp instead.
#include "engine/platform/AnalyticsFileClient.h"
#include "engine/platform/HapticsSdl.h"

namespace tether {

std::unique_ptr<Haptics> Haptics::ForThisPlatform() {
    return std::make_unique<HapticsSdl>();
}

std::unique_ptr<AnalyticsClient> AnalyticsClient::ForThisPlatform(
    const std::filesystem::path& prefsDir) {
    return std::make_unique<AnalyticsFileClient>(prefsDir / "analytics.jsonl");
}

}  // namespace tether
