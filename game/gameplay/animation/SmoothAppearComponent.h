// Keeps its object at zero scale until Appear, then grows it to the scale it had before its
// first frame, raises an event and removes itself: an object appears once.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class SmoothAppearComponent : public Component {
public:
    /// Starts the appearance unless it runs.
    void Appear();

    TETHER_BINDING(SmoothAppearComponent);

    /// Length of the appearance (s).
    float _transitionTime = 0.3f;
    WiredEvent<> _onAppeared;

protected:
    void Start() override;

private:
    Routine Co_Appear();

    Vec3 _toScale{1.0f};
    RoutineHandle _appear;
};

}  // namespace tether::game
