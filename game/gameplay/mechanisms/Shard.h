// One short-lived piece of a burst: flies out, falls, tumbles, shrinks and is gone.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class ShardPool;

class Shard : public Component {
public:
    /// A new shard object (a cube mesh and its flight) in `scene`, under `parent` when given,
    /// its components awake.
    static GameObject& Create(Scene& scene, Transform* parent);

    /// Places the shard at `position` (world) turned to `rotation` and sets its flight from
    /// there, at its present scale: initial velocity (m/s), tumble (degrees/s about
    /// `spinAxis`), life (s). It first moves on the next frame.
    void Launch(const Vec3& position, const Quat& rotation, const Vec3& velocity,
                const Vec3& spinAxis, float spinDegrees, float lifetime);
    /// The pool the shard goes back to when its life is over; without one it is destroyed.
    void SetPool(ShardPool* pool);
    /// Flights launched so far: tells one flight of a reused shard from the next.
    int Launches() const { return _launches; }

    const Vec3& velocity() const { return _velocity; }
    float Age() const { return _age; }

protected:
    void Update() override;

private:
    Vec3 _velocity{0.0f};
    // The shard's world pose, kept here as only its flight moves it: reading it back from
    // the transform each frame cost more than the flight itself.
    Vec3 _position{0.0f};
    Quat _rotation{1, 0, 0, 0};
    Vec3 _spinAxis{0, 1, 0};
    float _spinDegrees = 0.0f;
    float _lifetime = 0.5f;
    float _age = 0.0f;
    Vec3 _startScale{1.0f};
    int _launchFrame = -1;
    int _launches = 0;
    Ref<ShardPool> _pool;
};

}  // namespace tether::game
