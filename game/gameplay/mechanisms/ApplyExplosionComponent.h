// Throws the tagged rigid bodies of a blast's list away from its epicentre, with the physics
// engine's explosion force or with a directed push and a tumbling torque.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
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

    /// Push direction of the object most recently pushed by a custom explosion.
    Vec3 _multipliedDirection{0.0f};

private:
    void DefaultExplosion(const std::vector<GameObject*>& gos, float radius);
    void CustomExplosion(const std::vector<GameObject*>& gos);
    void SendToTrash(GameObject& go);

    std::string _applyToTag;
    float _power = 0.0f;
    float _torque = 0.0f;
    float _horizontalImpact = 0.0f;  // upward modifier of the default explosion
    Vec3 _directionMultiplier{1.0f};
    ExplosionTypes _explosionType = ExplosionTypes::Default;
    Vec3 _epicenter{0.0f};
    bool _warnedNoTrash = false;
};

}  // namespace tether::game
