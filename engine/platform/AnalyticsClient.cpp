// Wire names of the progression statuses.
#include "engine/platform/AnalyticsClient.h"

namespace tether {

const char* ProgressionStatusName(ProgressionStatus status) {
    return status == ProgressionStatus::Complete ? "complete" : "fail";
}

}  // namespace tether
