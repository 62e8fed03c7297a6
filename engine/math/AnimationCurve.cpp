/*
 * Keeps keys sorted by time and blends between neighbours with cubic Hermite weights. Evaluate's
 * binary search depends on that order, which the constructor and AddKey both maintain.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>

namespace tether {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given; AddKey likewise inserts after its
    // equals.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(const CurveKey& key) {
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    _keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // Written as !(>) so that a NaN time reads the first key instead of running off the end.
    if (!(time > _keys.front().time)) return _keys.front().value;
    // Past both end checks, the search below finds a key with another before it.
    if (time >= _keys.back().time) return _keys.back().value;
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are slopes per unit of time, so dt scales them to t. Linear from (0, 0) to (2, 4)
    // gives 0.5 + 2 - 0.5 = 2 at time 1.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace tether
