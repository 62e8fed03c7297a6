// Camera shake: each shake is smooth noise whose strength fades in and then out; the sum of
// the running shakes is laid on top of the object's own local position and rotation, which
// whoever moves the object keeps writing as usual.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <vector>

namespace tether {

class CameraShake : public Component {
public:
    /// Starts one shake: `magnitude` scales the noise, `roughness` is its speed (noise cycles
    /// per second at full strength), then it fades in over `fadeIn` s and out over `fadeOut` s.
    void ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
    /// Ends every running shake; the object returns to its own pose on the next late step.
    void StopAll() { _shakes.clear(); }

    std::size_t ActiveShakeCount() const { return _shakes.size(); }
    /// Offset laid on the object's local position in the last late step.
    const Vec3& PositionOffset() const { return _appliedPosition; }
    /// Offset (Euler degrees) laid on the object's local rotation in the last late step.
    const Vec3& RotationOffset() const { return _appliedRotation; }

    TETHER_BINDING(CameraShake);

    /// Position offset per unit of noise on each local axis (m).
    Vec3 _positionInfluence{0.15f, 0.15f, 0.15f};
    /// Rotation offset per unit of noise about each axis (degrees).
    Vec3 _rotationInfluence{1.0f, 1.0f, 1.0f};

protected:
    void LateUpdate() override;

private:
    struct Shake {
        float magnitude;
        float roughness;
        float fadeIn;
        float fadeOut;
        float elapsed = 0.0f;
        float tick = 0.0f;
        std::uint32_t seed;
    };
    static float Strength(const Shake& s);
    static bool Finished(const Shake& s);
    /// Smooth noise in [-1, 1] along `x`, one independent curve per `seed`.
    static float Noise(std::uint32_t seed, float x);

    std::vector<Shake> _shakes;
    std::uint32_t _shakeCount = 0;
    // What the object's own pose was under the offset written last, and what was written, so
    // a pose that nobody rewrote since is not mistaken for a new one.
    Vec3 _basePosition{0.0f};
    Quat _baseRotation{1, 0, 0, 0};
    Vec3 _writtenPosition{0.0f};
    Quat _writtenRotation{1, 0, 0, 0};
    Vec3 _appliedPosition{0.0f};
    Vec3 _appliedRotation{0.0f};
    bool _applied = false;
};

}  // namespace tether
