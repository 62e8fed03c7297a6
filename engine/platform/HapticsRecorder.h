// A haptics backend that remembers what it was asked to play (tests, headless runs): the
// recent patterns (a long headless run keeps a bounded record) and how many there were.
#pragma once

#include "engine/core/RecentLog.h"
#include "engine/platform/Haptics.h"

#include <vector>

namespace tether {

class HapticsRecorder : public Haptics {
public:
    bool Play(HapticPattern pattern) override;

    /// The recent patterns, oldest first (every one while fewer than a thousand were played).
    const std::vector<HapticPattern>& played() const { return _played.entries(); }
    /// Every pattern played since the start or the last Clear().
    std::size_t playCount() const { return _played.total(); }
    void Clear() { _played.clear(); }

private:
    RecentLog<HapticPattern> _played;
};

}  // namespace tether
