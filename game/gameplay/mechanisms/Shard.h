// One short-lived piece of a burst: flies out, falls, tumbles, shrinks and is gone.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class Shard : public Component {
public:
    /// Sets the flight: initial velocity (m/s), tumble (degrees/s about `spinAxis`), life (s).
    void Launch(const Vec3& velocity, const Vec3& spinAxis, float spinDegrees, float lifetime);

    const Vec3& velocity() const { return _velocity; }
    float Age() const { return _age; }

protected:
    void Start() override;
    void Update() override;

private:
    Vec3 _velocity{0.0f};
    Vec3 _spinAxis{0, 1, 0};
    float _spinDegrees = 0.0f;
    float _lifetime = 0.5f;
    float _age = 0.0f;
    Vec3 _startScale{1.0f};
};

}  // namespace tether::game
