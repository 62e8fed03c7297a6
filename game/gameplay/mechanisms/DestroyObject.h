// Destroys a chosen object at once (at the end of the frame) when asked.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tether::game {

class DestroyObject : public Component {
public:
    TETHER_BINDING(DestroyObject);

    /// Destroys `_toDestroy`; it stays in the scene until the end of the frame.
    void Destroy();

private:
    Ref<GameObject> _toDestroy;
};

}  // namespace tether::game
