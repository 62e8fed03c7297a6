// The destruction dispatcher: contact and blast events hand it (hit object, initiator) and it
// triggers whichever destruction components the hit object carries.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tether::game {

class MarkForDestroyComponent : public Component {
public:
    TETHER_BINDING(MarkForDestroyComponent);

    /// Destroys `hitObject` through its own DestroyObject and marks it through its own
    /// DestroyWithDelay (each when present); parents and children are not looked at.
    void DestroyHitObject(GameObject* hitObject, GameObject* initiator);
};

}  // namespace tether::game
