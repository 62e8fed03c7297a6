// SDL rumble without any device: every pattern is refused rather than faked.
#include "engine/platform/HapticsSdl.h"

#include <gtest/gtest.h>

namespace tether {
namespace {

TEST(HapticsSdlTest, WithoutADeviceNothingPlays) {
    HapticsSdl haptics;
    if (haptics.available()) GTEST_SKIP() << "a rumble device is attached";
    for (HapticPattern p : {HapticPattern::Selection, HapticPattern::HeavyImpact})
        EXPECT_FALSE(haptics.Play(p)) << HapticPatternName(p);
}

}  // namespace
}  // namespace tether
