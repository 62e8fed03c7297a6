// Waits until the player exists and hands its transform to level-data listeners, once, in
// the frame after it was first found.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tether::game {

class PlayerObjectProvider : public Component {
public:
    TETHER_BINDING(PlayerObjectProvider);

    TransformEvent _onPlayerInstantiated;

protected:
    void Start() override;

private:
    Routine Co_WaitForPlayer();
};

}  // namespace tether::game
