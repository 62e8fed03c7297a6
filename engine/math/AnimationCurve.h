// A curve of keys with tangents (cubic Hermite between keys), clamped outside its keys.
#pragma once

#include <vector>

namespace tether {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const CurveKey&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);
    /// Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// Flat-tangent ease from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Value at `time`; the first or last key's value outside the keys, 0 without keys.
    float Evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return _keys; }
    void AddKey(const CurveKey& key);
    bool empty() const { return _keys.empty(); }
    float Duration() const { return _keys.empty() ? 0.0f : _keys.back().time - _keys.front().time; }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<CurveKey> _keys;  // sorted by time
};

}  // namespace tether
