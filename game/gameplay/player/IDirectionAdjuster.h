// Something that bends a throw's direction before the impulse is applied.
#pragma once

#include "engine/math/MathUtil.h"

namespace tether::game {

class IDirectionAdjuster {
public:
    virtual ~IDirectionAdjuster() = default;
    /// The direction to use instead of `direction`.
    virtual Vec3 Adjust(Vec3 direction) = 0;
};

}  // namespace tether::game
