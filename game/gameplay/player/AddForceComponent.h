// The impulse applier behind every throw: its own body along a direction bent by its
// adjusters, or another body pushed away from this object.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/player/AbstractDirectionAdjuster.h"

#include <vector>

namespace tether::game {

class AddForceComponent : public Component {
public:
    /// Throws its own body: adjusters in list order, the vertical part replaced by
    /// `_verticalDirection`, normalised; the velocity is replaced by direction * force / mass.
    void AddImpulseTowards(Vec3 direction);
    /// Pushes `target`'s body horizontally away from this object (made non-kinematic first).
    void AddImpulseTowards(GameObject* target);

    TETHER_BINDING(AddForceComponent);

    /// Impulse size (N·s).
    float _force = 0.0f;
    /// Vertical part given to every direction before it is normalised.
    float _verticalDirection = 0.0f;
    std::vector<Ref<AbstractDirectionAdjuster>> _directionAdjusters;

protected:
    void Awake() override;

private:
    Ref<Rigidbody> _rb;
};

}  // namespace tether::game
