// A blink: the object grows by an increment over one transition time and shrinks back over
// another, from the scale it had before its first frame.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class ScaleComponent : public Component {
public:
    /// Starts a blink; ignored while one runs.
    void Blink();
    bool IsBlinking() const { return IsRoutineRunning(_blink); }

    TETHER_BINDING(ScaleComponent);

    /// Added to the rest scale at the peak.
    Vec3 _scaleIncrement{0.2f};
    /// Length of the grow and of the shrink (s).
    float _transitionTime = 0.15f;

protected:
    void Start() override;

private:
    Routine Co_Blink();

    Vec3 _initialScale{1.0f};
    RoutineHandle _blink;
};

}  // namespace tether::game
