// Throws the tagged rigid bodies of a blast's list away from its epicentre, with the physics
// engine's explosion force or with a directed push and a tumbling torque. A wide blast may
// throw them in a short wave outward: those near the epicentre at once, each further ring a
// frame later, so a whole wall's pieces do not all join the simulation in one frame.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/mechanisms/BlastWave.h"
#include "game/gameplay/mechanisms/ExplosionTypes.h"

#include <string>
#include <vector>

namespace tether::game {

class ApplyExplosionComponent : public Component {
public:
    TETHER_BINDING(ApplyExplosionComponent);

    /// The direction of a custom push for an object at `position`: away from `epicenter`,
    /// tilted up by one unit, weighted per axis by `multiplier`, normalised (zero stays zero).
    static Vec3 CustomPushDirection(const Vec3& position, const Vec3& epicenter,
                                    const Vec3& multiplier);

    /// Centre (world) of the next explosion.
    void SetEpicenter(Vec3 epicenter);
    /// Throws the qualifying objects of `gos`; `radius` (world units) shapes the default force.
    void ApplyExplosion(const std::vector<GameObject*>& gos, float radius);

    const Vec3& Epicenter() const { return _epicenter; }
    /// Objects of earlier explosions still waiting for their ring of the wave.
    std::size_t WaitingCount() const { return _wave.WaitingCount(); }

    /// Push direction of the object most recently pushed by a custom explosion.
    Vec3 _multipliedDirection{0.0f};

protected:
    // Its routine stops with it: what still waits is dropped, not done at the next blast.
    void OnDisable() override { _wave.Clear(); }

private:
    // One object's throw, as the explosion worked it out, until its ring's frame comes.
    struct Throw {
        Ref<Rigidbody> body;
        ExplosionTypes type = ExplosionTypes::Default;
        Vec3 epicenter{0.0f};
        float radius = 0.0f;
        Vec3 direction{0.0f};  // the custom push direction
    };

    void Queue(const std::vector<GameObject*>& gos, ExplosionTypes type, float radius);
    void Release(const Throw& t);
    void SendToTrash(GameObject& go);

    std::string _applyToTag;
    float _power = 0.0f;
    float _torque = 0.0f;
    float _horizontalImpact = 0.0f;  // upward modifier of the default explosion
    Vec3 _directionMultiplier{1.0f};
    ExplosionTypes _explosionType = ExplosionTypes::Default;
    Vec3 _epicenter{0.0f};
    float _waveRing = 0.0f;  // metres of distance per frame of the wave; 0: all at once
    int _waveMaxDelay = 2;   // frames the farthest ring may wait
    BlastWave _wave;
    RoutineHandle _waveRoutine;
    bool _warnedNoTrash = false;
};

}  // namespace tether::game
