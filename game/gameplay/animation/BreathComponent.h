// Breathing values carried by level data for objects that may breathe; nothing reads them
// yet, so the component leaves its object alone.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class BreathComponent : public Component {
public:
    TETHER_BINDING(BreathComponent);

    Vec3 _scaleIncrement{0.0f};
    float _interval = 1.0f;
    bool _isAlive = true;
};

}  // namespace tether::game
