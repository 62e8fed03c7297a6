// The flying ball's rebound: mirrors the velocity it had before a contact about the wall's
// normal, takes away part of the speed, turns it a little at random, keeps it horizontal,
// and reports where it hit. A launch into an obstacle the ball already touches rebounds off
// it by the same rules, so a ball pressed into a corner or against a wall always comes free.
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
    /// The rebound of `body`'s current velocity off every obstacle on `_touchLayers` within
    /// `_touchRadius` of this object that it heads into, nearest first: a launch from rest
    /// against a wall turns off it, one into a corner off both sides. No contact begins for
    /// what the ball already touches, so the flight's start calls this.
    void ReflectOffTouching(Rigidbody* body);

private:
    LayerMask DefaultQueryLayers() const;
    /// `velocity` mirrored about `normal`, less the loss, turned a little, kept horizontal.
    Vec3 Rebound(const Vec3& velocity, const Vec3& normal);
    void Report(const RaycastHit& hit, GameObject* obstacle, const Vec3& mirrored);

    float _velocityDegradation = 0.0f;  // fraction of the speed lost per rebound, 0..1
    float _randomization = 0.0f;        // largest random turn about the vertical (degrees)
    Ref<Rigidbody> _affectedRigidbody;
    RaycastHitEvent _hitPositionOnReflection;
    GoEvent _hitGoOnReflection;
    float _touchRadius = 0.0f;  // reach of a touch from this object's position (m)
    LayerMask _touchLayers;     // what a launch can rebound off
    // The body thrown after the ball at a launch: turned with a launch's rebound, so that it
    // follows the ball away from the wall instead of meeting it head on.
    Ref<Rigidbody> _launchFollower;
};

}  // namespace tether::game
