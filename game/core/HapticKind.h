// The kinds of haptic the game asks for; None plays nothing.
#pragma once

#include "engine/core/Binding.h"
#include "engine/platform/Haptics.h"

#include <optional>

namespace tether::game {

enum class HapticKind {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    None = 7,
};
TETHER_ENUM(HapticKind, {"Selection", 0}, {"Success", 1}, {"Warning", 2}, {"Failure", 3},
            {"LightImpact", 4}, {"MediumImpact", 5}, {"HeavyImpact", 6}, {"None", 7})

/// The engine pattern that plays a kind; nothing for None or a value outside the kinds.
std::optional<HapticPattern> ToHapticPattern(HapticKind kind);

}  // namespace tether::game
