// A creature's death: it swells quickly and then vanishes (its object is destroyed).
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class DeathPop : public Component {
public:
    /// Starts the pop; a second call while it runs is ignored.
    void Pop();
    bool IsPopping() const { return _popping; }

    TETHER_BINDING(DeathPop);

    /// Seconds from the start of the swell to the vanishing.
    float _duration = 0.2f;
    /// Size at the end of the swell, relative to the size when the pop began.
    float _peakScale = 1.4f;
    /// Seconds to wait before the swell (a death animation may play first).
    float _delay = 0.0f;

private:
    Routine Co_Pop();

    bool _popping = false;
};

}  // namespace tether::game
