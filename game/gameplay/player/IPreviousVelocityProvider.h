// Gives the velocity a body had one physics step before the latest, so a contact handler can
// use the speed from before the contact changed it.
#pragma once

#include "engine/math/MathUtil.h"

namespace tether::game {

class IPreviousVelocityProvider {
public:
    virtual ~IPreviousVelocityProvider() = default;
    /// Velocity (m/s) recorded in the physics step before the latest one.
    virtual Vec3 PreviousFrameVelocity() const = 0;
};

}  // namespace tether::game
