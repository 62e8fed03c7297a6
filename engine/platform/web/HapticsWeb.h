// Haptics in a browser page: the Vibration API (navigator.vibrate) where the browser has it,
// each pattern its own rhythm of pulses; nothing where it has not (desktop browsers, iOS).
#pragma once

#include "engine/platform/Haptics.h"

namespace tether {

class HapticsWeb : public Haptics {
public:
    /// Starts the pattern's pulses; false when the browser cannot vibrate or refused it.
    bool Play(HapticPattern pattern) override;
};

}  // namespace tether
