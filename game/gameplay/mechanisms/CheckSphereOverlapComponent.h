// The blast: finds the colliders of chosen layers inside a sphere around a hit point and
// reports the epicentre, each found object, and then the whole list with the radius.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Project.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "game/gameplay/mechanisms/IRadiusAccessor.h"

#include <array>

namespace tether::game {

class CheckSphereOverlapComponent : public Component, public IRadiusAccessor {
public:
    /// Colliders a single cast can take; the rest are not seen.
    static constexpr int kMaxColliders = 200;

    TETHER_BINDING(CheckSphereOverlapComponent);

    /// Moves the epicentre to the hit point and, unless a cast is cooling down, casts there.
    void CastSphere(RaycastHit hit);

    /// Radius of the next cast (world units).
    float Radius() const override { return _radius; }
    void SetRadius(float radius) override { _radius = radius; }
    /// Centre of the latest cast (world).
    const Vec3& Origin() const { return _origin; }
    /// True from a cast until its wait has ended.
    bool IsCoolingDown() const { return _inFirstStep || IsRoutineRunning(_routine); }

protected:
    void Awake() override;

private:
    Routine Co_StepCast(Vec3 position);

    float _delayBetweenSteps = 0.0f;  // seconds of game time after a cast before the next
    LayerMask _layerMask;
    DoubleGoEvent _onHitDetected;
    ExplosionEvent _explosionEvent;
    Vector3Event _epicenterEvent;
    std::array<Ref<Collider>, kMaxColliders> _colliders{};
    Vec3 _origin{0.0f};
    float _radius = 0.0f;
    RoutineHandle _routine;
    // True while a cast's first part runs inside CastSphere, before its handle is kept, so a
    // listener that reports a new hit cannot start a second cast over the same buffer.
    bool _inFirstStep = false;
};

}  // namespace tether::game
