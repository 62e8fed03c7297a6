// A gate that sinks below the ground to open and rises back to close, over a set time.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class GateComponent : public Component {
public:
    TETHER_BINDING(GateComponent);

    /// Sinks the gate to its open position; `_onGateOpened` follows when the move ends.
    void Open();
    /// Raises the gate back to where it stood before the first frame; raises nothing.
    void Close();

    /// World position of the open gate (set before the first frame).
    const Vec3& OpenPosition() const { return _openPosition; }
    /// World position of the closed gate (set before the first frame).
    const Vec3& ClosePosition() const { return _closePosition; }
    bool IsMoving() const { return IsRoutineRunning(_routine); }

protected:
    void Start() override;

private:
    void MoveTo(Vec3 destination, WiredEvent<>* onComplete);

    float _transitionTime = 0.5f;  // duration of one move (s)
    bool _openedOnStart = false;
    WiredEvent<> _onGateOpened;
    Vec3 _openPosition{0.0f};
    Vec3 _closePosition{0.0f};
    RoutineHandle _routine;
};

}  // namespace tether::game
