// Vector and rotation conventions of the game world, in one place.
// y is up, an object's forward is +z and its right +x; positive angles about +y turn
// clockwise seen from above; Euler angles are degrees applied about z, then x, then y.
#pragma once

#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tether {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

/// Lengths at or below this normalise to the zero vector.
inline constexpr float kNormalizeEpsilon = 0.00001f;
/// Squared lengths below this count as zero (and differences as equal).
inline constexpr float kApproxSqrEpsilon = 1e-10f;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

/// v / |v|, or zero when |v| <= 0.00001.
Vec3 Normalized(const Vec3& v);
Vec2 Normalized(const Vec2& v);
bool IsApproxZero(const Vec3& v);
bool ApproxEqual(const Vec3& a, const Vec3& b);
float SqrMagnitude(const Vec3& v);

/// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quat FromEulerDegrees(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) that FromEulerDegrees turns back into q.
Vec3 ToEulerDegrees(const Quat& q);
/// A rotation that turns +z onto `forward` and keeps +y as close to `up` as it can.
/// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Normalised linear interpolation of rotations, taking the short way round.
Quat Nlerp(const Quat& a, const Quat& b, float t);
/// Spherical interpolation, the short way round.
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, const Vec3& axis);
/// Unsigned angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float SmoothStep(float from, float to, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);

}  // namespace math
}  // namespace tether
