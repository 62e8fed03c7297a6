// Vector and rotation helpers with the game's tolerances.
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace tether::math {

// A vector no longer than kNormalizeEpsilon becomes zero instead of being divided by a tiny
// length; LookRotation relies on this.
Vec3 Normalized(const Vec3& v) {
    float len = glm::length(v);
    return len > kNormalizeEpsilon ? v / len : Vec3(0.0f);
}

Vec2 Normalized(const Vec2& v) {
    float len = glm::length(v);
    return len > kNormalizeEpsilon ? v / len : Vec2(0.0f);
}

float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
bool IsApproxZero(const Vec3& v) { return SqrMagnitude(v) < kApproxSqrEpsilon; }
bool ApproxEqual(const Vec3& a, const Vec3& b) { return IsApproxZero(a - b); }

// The axis may have any length except zero, since glm::normalize divides by it.
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat FromEulerDegrees(const Vec3& d) {
    // z first, then x, then y: q = qy * qx * qz
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 ToEulerDegrees(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Matrix of R = Ry * Rx * Rz; m[col][row]
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];  // row 1, col 2
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The limit is reached at about 89.2 degrees of x, where y and z turn about nearly the same
    // axis.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float deg = glm::degrees(rad);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here.
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    // A zero direction gives the identity rotation.
    if (IsApproxZero(f)) return Quat(1, 0, 0, 0);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking straight along up: pick any right that is perpendicular.
        r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
    }
    // The cross product of unit vectors shortens as they near each other, so it needs its own
    // normalizing.
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: +x -> r, +y -> u, +z -> f
    return glm::normalize(glm::quat_cast(m));
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    // b and -b are the same rotation; the flip makes the blend take the shorter way.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat q = a * (1.0f - t) + bb * t;
    return glm::normalize(q);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::slerp(a, bb, t);
}

float Angle(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal, so the result lies between 0 and 180 degrees.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
// Equal ends give 0 instead of a division by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Eases at both ends: t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Snapping to the target prevents overshoot: from 9 towards 10 by 3 gives 10, not 12.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace tether::math
