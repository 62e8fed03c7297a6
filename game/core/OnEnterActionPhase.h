// Raises a wired event when the action phase starts, once, then removes itself.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tether::game {

class OnEnterActionPhase : public Component {
public:
    TETHER_BINDING(OnEnterActionPhase);

    /// Raised when the action phase starts.
    WiredEvent<> _onEnter;

protected:
    void Start() override;

private:
    void Enter();
    bool _fired = false;
};

}  // namespace tether::game
