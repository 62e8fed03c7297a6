// The shared half of the two radius components: while following a rigid body, they set the
// radius of the IRadiusAccessor on their object in every physics step from the body's speed.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/IRef.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/mechanisms/IRadiusAccessor.h"

namespace tether::game {

/// The radius for `speed` when following began at `startingSpeed`: `minRadius` at rest,
/// `maxRadius` at or above the starting speed, a smoothstep between. A body that stood still
/// when following began counts as at full speed as soon as it moves.
float RadiusForSpeed(float minRadius, float maxRadius, float speed, float startingSpeed);

class RadiusByVelocityBase : public Component {
public:
    ~RadiusByVelocityBase() override = 0;
    TETHER_BINDING(RadiusByVelocityBase);

    /// Begins following `rb`'s speed one frame from now (each call starts its own wait).
    void StartChange(Rigidbody* rb);
    /// Stops following and sets the radius to `_minRadius`.
    void StopChange();

    bool IsActive() const { return _active; }
    /// The source body's speed when following began (m/s).
    float StartingVelocity() const { return _startingVelocity; }

protected:
    void Awake() override;
    void FixedUpdate() override;

    float _minRadius = 0.0f;
    float _maxRadius = 0.0f;

private:
    Routine Co_StartChange(Ref<Rigidbody> rb);
    void SetRadius(float radius);

    bool _active = false;
    float _startingVelocity = 0.0f;
    Ref<Rigidbody> _sourceRb;
    IRef<IRadiusAccessor> _radiusAccessor;
};

}  // namespace tether::game
