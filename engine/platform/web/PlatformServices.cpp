// The services a browser page plays with: the Vibration API for haptics, analytics lines on
// the console and in a bounded browser store (never in the preference folder, which is
// copied to IndexedDB after every save).
#include "engine/platform/web/AnalyticsWebClient.h"
#include "engine/platform/web/HapticsWeb.h"

namespace tether {

std::unique_ptr<Haptics> Haptics::ForThisPlatform() {
    return std::make_unique<HapticsWeb>();
}

std::unique_ptr<AnalyticsClient> AnalyticsClient::ForThisPlatform(const std::filesystem::path&) {
    return std::make_unique<AnalyticsWebClient>();
}

}  // namespace tether
