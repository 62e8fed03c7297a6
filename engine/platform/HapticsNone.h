// The haptics backend of devices without a vibrator or rumble motor: every pattern is refused.
#pragma once

#include "engine/platform/Haptics.h"

namespace tether {

class HapticsNone : public Haptics {
public:
    bool Play(HapticPattern) override { return false; }
};

}  // namespace tether
