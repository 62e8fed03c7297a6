// The gate's moves: each one starts from wherever the gate stands and takes the full time.
#include "game/gameplay/mechanisms/GateComponent.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/mechanisms/LinearMove.h"

#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(GateComponent, Component) {
    TETHER_FIELD(_transitionTime);
    TETHER_FIELD(_openedOnStart);
    TETHER_FIELD(_onGateOpened);
    TETHER_FIELD(_openPosition);
    TETHER_FIELD(_closePosition);
    TETHER_OP(Open);
    TETHER_OP(Close);
}

void GateComponent::Start() {
    // The open gate sits as far below the ground as the closed one stands above it, and one
    // unit lower still, so even a gate standing at the ground level clears the way.
    const Vec3 p = transform().position();
    _closePosition = p;
    _openPosition = Vec3(p.x, -1.0f - p.y, p.z);
    if (_openedOnStart) transform().SetPosition(_openPosition);
}

void GateComponent::Open() {
    MoveTo(_openPosition, &_onGateOpened);
}

void GateComponent::Close() {
    MoveTo(_closePosition, nullptr);
}

void GateComponent::MoveTo(Vec3 destination, WiredEvent<>* onComplete) {
    StopRoutine(_routine);
    _routine = {};
    // A move that completes inside this call has already cleared the handle (and a listener
    // of its completion may have started the next move), so only a running move is kept.
    if (RoutineHandle h =
            StartRoutine(Co_LinearMove(*this, destination, _transitionTime, _routine, onComplete)))
        _routine = h;
}

}  // namespace tether::game
