// Clip data fields and the clip's playing length.
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace tether {

void ClipCurve::Reflect(TypeBuilder<ClipCurve>& t) {
    t.Field("path", &ClipCurve::path)
        .Field("property", &ClipCurve::property)
        .Field("component", &ClipCurve::component)
        .Field("field", &ClipCurve::field)
        .Field("curve", &ClipCurve::curve);
}

void ClipEvent::Reflect(TypeBuilder<ClipEvent>& t) {
    t.Field("time", &ClipEvent::time).Field("function", &ClipEvent::function);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
    t.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
}

float AnimationClip::Duration() const {
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const ClipCurve& c : curves)
        if (!c.curve.empty()) end = std::max(end, c.curve.keys().back().time);
    return end;
}

}  // namespace tether
