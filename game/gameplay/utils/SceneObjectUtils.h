// Moves its object to a layer chosen in level data, when an event asks for it (for example
// debris that stops colliding with the player once it has been blown loose).
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Project.h"

namespace tether::game {

class SceneObjectUtils : public Component {
public:
    TETHER_BINDING(SceneObjectUtils);

    /// Puts this object (not its children) on the layer that `_desiredLayer` names.
    void UpdateLayer();

private:
    LayerMask _desiredLayer;  // a mask with the one target layer's bit set
};

}  // namespace tether::game
