// The game's haptic kinds as the engine's patterns.
#include "game/core/HapticKind.h"

namespace tether::game {

std::optional<HapticPattern> ToHapticPattern(HapticKind kind) {
    // There is no default label, so compilers that check enum switches can warn when a new kind
    // has no case here.
    switch (kind) {
        case HapticKind::Selection:
            return HapticPattern::Selection;
        case HapticKind::Success:
            return HapticPattern::Success;
        case HapticKind::Warning:
            return HapticPattern::Warning;
        case HapticKind::Failure:
            return HapticPattern::Failure;
        case HapticKind::LightImpact:
            return HapticPattern::LightImpact;
        case HapticKind::MediumImpact:
            return HapticPattern::MediumImpact;
        case HapticKind::HeavyImpact:
            return HapticPattern::HeavyImpact;
        case HapticKind::None:
            return std::nullopt;
    }
    // Reached by a value outside the enumerators, such as 8 cast from an integer; GameManager then
    // plays nothing, as for None.
    return std::nullopt;
}

}  // namespace tether::game
