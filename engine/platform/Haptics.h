// Haptic feedback as the engine offers it: a small set of patterns, each played as itself;
// a backend that cannot play a pattern plays nothing rather than a plain vibration.
#pragma once

#include <memory>

namespace tether {

/// Patterns a haptics backend knows, from the lightest tick to a heavy thud.
enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact
};

class Haptics {
public:
    virtual ~Haptics() = default;
    /// Plays one pattern; false when the backend had nothing that can play it.
    virtual bool Play(HapticPattern pattern) = 0;

    /// The haptics of the platform the game runs on.
    static std::unique_ptr<Haptics> ForThisPlatform();
};

const char* HapticPatternName(HapticPattern pattern);

}  // namespace tether
