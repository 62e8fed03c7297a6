// Holds its object turned like its parent: the local rotation is reset every frame.
#pragma once

#include "engine/core/Component.h"

namespace tether::game {

class KeepZeroRotation : public Component {
protected:
    void Update() override;
};

}  // namespace tether::game
