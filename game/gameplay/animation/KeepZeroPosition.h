// Pins its object to its parent's origin: the local position is reset every frame.
#pragma once

#include "engine/core/Component.h"

namespace tether::game {

class KeepZeroPosition : public Component {
protected:
    void Update() override;
};

}  // namespace tether::game
