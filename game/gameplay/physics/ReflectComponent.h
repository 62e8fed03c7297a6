// The flying ball's rebound: mirrors the velocity it had before a contact about the wall's
// normal, takes away part of the speed, turns it a little at random, keeps it horizontal,
// and reports where it hit.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace tether::game {

class ReflectComponent : public Component {
public:
    TETHER_BINDING(ReflectComponent);

    /// The rebound of `initiator` (a body with a previous-velocity provider) off `obstacle`.
    void Reflect(GameObject* initiator, GameObject* obstacle);

private:
    LayerMask DefaultQueryLayers() const;

    float _velocityDegradation = 0.0f;  // fraction of the speed lost per rebound, 0..1
    float _randomization = 0.0f;        // largest random turn about the vertical (degrees)
    Ref<Rigidbody> _affectedRigidbody;
    RaycastHitEvent _hitPositionOnReflection;
    GoEvent _hitGoOnReflection;
};

}  // namespace tether::game
