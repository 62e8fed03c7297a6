// Easing curves for tweens: each maps progress 0..1 to an eased 0..1 (Back overshoots).
#pragma once

#include "engine/core/Binding.h"

namespace tether {

enum class Ease {
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
    InOutSine = 7,
    OutBack = 8,
};
TETHER_ENUM(Ease, {"Linear", 0}, {"InQuad", 1}, {"OutQuad", 2}, {"InOutQuad", 3}, {"InCubic", 4},
            {"OutCubic", 5}, {"InOutCubic", 6}, {"InOutSine", 7}, {"OutBack", 8})

/// The eased value of progress `t`, clamped to 0..1 first; 0 maps to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

}  // namespace tether
