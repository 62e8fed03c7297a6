// A lever: turns its pivot between an on and an off rotation over a set time.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

class LeverComponent : public Component {
public:
    TETHER_BINDING(LeverComponent);

    /// Turns the pivot to the on rotation; `_onTurnOn` follows when the turn ends.
    void TurnOn();
    /// Turns the pivot to the off rotation; `_onTurnOff` follows when the turn ends.
    void TurnOff();

    bool IsMoving() const { return IsRoutineRunning(_routine); }
    /// Whether the lever was last sent on (or starts on): true from the start of a turn on.
    bool IsOn() const { return _isOn; }

protected:
    void Start() override;

private:
    void TurnTo(Vec3 eulerDegrees, WiredEvent<>* onRotationDone);
    Routine Co_TurnLever(Quat destinedRotation, WiredEvent<>* onRotationDone);

    Ref<Transform> _pivot;
    Vec3 _onRotation{0.0f};        // pivot's world rotation when on (Euler degrees)
    Vec3 _offRotation{0.0f};       // pivot's world rotation when off (Euler degrees)
    float _transitionTime = 0.5f;  // duration of one turn (s)
    bool _onOnStart = false;
    WiredEvent<> _onTurnOn;
    WiredEvent<> _onTurnOff;
    RoutineHandle _routine;
    bool _isOn = false;
};

}  // namespace tether::game
