// The destruction dispatcher: contact and blast events hand it (hit object, initiator) and it
// triggers whichever destruction components the hit object carries.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace tether::game {

class MarkForDestroyComponent : public Component {
public:
    static void Reflect(TypeBuilder<MarkForDestroyComponent>& t);

    /// Destroys `hitObject` through its own DestroyObject and marks it through its own
    /// DestroyWithDelay (each when present); parents and children are not looked at.
    void DestroyHitObject(GameObject* hitObject, GameObject* initiator);
};

}  // namespace tether::game
