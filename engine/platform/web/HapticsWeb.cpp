// The pulses follow the desktop rumble's durations: a tick for a selection, a double pulse for
// success, a long thud for failure, and impacts growing from a tap to a knock.
#include "engine/platform/web/HapticsWeb.h"

#include <emscripten.h>

#include <vector>

namespace tether {

namespace {
/// On and off times in milliseconds, starting with a pulse.
std::vector<int> PatternPulses(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return {12};
        case HapticPattern::Success:
            return {40, 60, 80};
        case HapticPattern::Warning:
            return {80, 80, 80};
        case HapticPattern::Failure:
            return {250, 80, 120};
        case HapticPattern::LightImpact:
            return {25};
        case HapticPattern::MediumImpact:
            return {45};
        case HapticPattern::HeavyImpact:
            return {80};
    }
    return {};
}

EM_JS(int, VibratePulses, (const int* pulses, int count), {
    if (!navigator.vibrate) return 0;
    // Before the first touch a browser refuses (and complains about) every vibration.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
    const pattern = Array.from(HEAP32.subarray(pulses >> 2, (pulses >> 2) + count));
    try {
        return navigator.vibrate(pattern) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
}  // namespace

bool HapticsWeb::Play(HapticPattern pattern) {
    const std::vector<int> pulses = PatternPulses(pattern);
    if (pulses.empty()) return false;
    return VibratePulses(pulses.data(), static_cast<int>(pulses.size())) != 0;
}

}  // namespace tether
