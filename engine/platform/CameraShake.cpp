// Shake noise, fades and the write of the offset on top of the object's own pose.
#include "engine/platform/CameraShake.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace tether {

TETHER_COMPONENT(CameraShake, Component) {
    TETHER_FIELD(_positionInfluence);
    TETHER_FIELD(_rotationInfluence);
    TETHER_OP(ShakeOnce);
    TETHER_OP(StopAll);
}

void CameraShake::ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
    // Bad values from data make a shake that does nothing rather than one that never ends.
    if (!std::isfinite(magnitude) || !std::isfinite(roughness) || !std::isfinite(fadeIn) ||
        !std::isfinite(fadeOut))
        return;
    // Each shake follows its own noise curve; the seed comes from a counter, not the game's
    // random generator, so a shake never changes what the game draws afterwards.
    ++_shakeCount;
    _shakes.push_back({magnitude, std::max(roughness, 0.0f), std::max(fadeIn, 0.0f),
                       std::max(fadeOut, 0.0f), 0.0f, 0.0f, _shakeCount * 0x9E3779B9u});
}

float CameraShake::Strength(const Shake& s) {
    if (s.elapsed < s.fadeIn) return s.elapsed / s.fadeIn;
    if (s.fadeOut <= 0.0f) return 0.0f;
    return std::clamp(1.0f - (s.elapsed - s.fadeIn) / s.fadeOut, 0.0f, 1.0f);
}

bool CameraShake::Finished(const Shake& s) {
    return s.elapsed >= s.fadeIn + s.fadeOut;
}

namespace {
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Gradient in [-1, 1] at a lattice point.
float Gradient(std::uint32_t seed, std::int32_t i) {
    return static_cast<float>(Hash(seed ^ static_cast<std::uint32_t>(i) * 0x27d4eb2dU) & 0xffff) /
               32767.5f -
           1.0f;
}
}  // namespace

float CameraShake::Noise(std::uint32_t seed, float x) {
    // One-dimensional gradient noise: smooth, zero at lattice points, within [-1, 1].
    const float fl = std::floor(x);
    const auto i = static_cast<std::int32_t>(fl);
    const float f = x - fl;
    const float a = Gradient(seed, i) * f;
    const float b = Gradient(seed, i + 1) * (f - 1.0f);
    const float u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    return std::clamp(2.0f * (a + (b - a) * u), -1.0f, 1.0f);
}

void CameraShake::LateUpdate() {
    Transform& t = transform();
    // The object's own pose: whatever it holds now, unless that is still the shaken pose
    // written last time, in which case nobody moved it and the remembered pose stands.
    const bool rewrittenPosition = !_applied || t.localPosition() != _writtenPosition;
    const bool rewrittenRotation = !_applied || t.localRotation() != _writtenRotation;
    if (rewrittenPosition) _basePosition = t.localPosition();
    if (rewrittenRotation) _baseRotation = t.localRotation();
    if (!_applied && _shakes.empty()) return;

    // Sum of the running shakes, advanced by real time so a slowed game still shakes.
    const float dt = time().unscaledDeltaTime;
    Vec3 noise{0.0f};
    for (Shake& s : _shakes) {
        s.elapsed += dt;
        const float strength = Strength(s);
        s.tick += dt * s.roughness * strength;
        const float amplitude = s.magnitude * strength;
        noise += amplitude * Vec3(Noise(s.seed, s.tick), Noise(s.seed + 1, s.tick + 17.3f),
                                  Noise(s.seed + 2, s.tick + 41.9f));
    }
    std::erase_if(_shakes, Finished);

    if (_shakes.empty()) {
        // Back to the object's own pose exactly, and hands off until the next shake.
        t.SetLocalPosition(_basePosition);
        t.SetLocalRotation(_baseRotation);
        _appliedPosition = _appliedRotation = Vec3(0.0f);
        _applied = false;
        return;
    }
    _appliedPosition = noise * _positionInfluence;
    _appliedRotation = noise * _rotationInfluence;
    t.SetLocalPosition(_basePosition + _appliedPosition);
    t.SetLocalRotation(_baseRotation * math::FromEulerDegrees(_appliedRotation));
    _writtenPosition = t.localPosition();
    _writtenRotation = t.localRotation();
    _applied = true;
}

}  // namespace tether
