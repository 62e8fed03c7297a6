// A haptics backend that remembers what it was asked to play (tests, headless runs).
#pragma once

#include "engine/platform/Haptics.h"

#include <vector>

namespace tether {

class HapticsRecorder : public Haptics {
public:
    bool Play(HapticPattern pattern) override;

    const std::vector<HapticPattern>& played() const { return _played; }
    void Clear() { _played.clear(); }

private:
    std::vector<HapticPattern> _played;
};

}  // namespace tether
