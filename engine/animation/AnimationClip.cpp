// Clip data fields and the clip's playing length.
#include "engine/animation/AnimationClip.h"

#include "engine/core/Reflect.h"

#include <algorithm>

namespace tether {

// Exposes clip data by field name and works out how long a clip plays.
TETHER_BIND(ClipCurve) {
    TETHER_FIELD(path);
    TETHER_FIELD(property);
    TETHER_FIELD(component);
    TETHER_FIELD(field);
    TETHER_FIELD(curve);
}

TETHER_BIND(ClipEvent) {
    TETHER_FIELD(time);
    TETHER_FIELD(function);
}

TETHER_BIND(AnimationClip) {
    TETHER_FIELD_RANGE(length, 0, 3600);  // 0: as long as its curves
    TETHER_FIELD(loop);
    TETHER_FIELD(curves);
    TETHER_FIELD(events);
}

// A set length wins even over longer curves. With length 0 and curves ending at 0.5 and 2 s this
// gives 2; without keys, 0.
float AnimationClip::Duration() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const ClipCurve& c : curves)
        if (!c.curve.empty()) end = std::max(end, c.curve.keys().back().time);
    return end;
}

}  // namespace tether
