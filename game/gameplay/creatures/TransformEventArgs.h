// The argument record of an event that hands over a transform: the player's, when an enemy's
// detector first sees it.
#pragma once

#include "engine/core/Object.h"

namespace tether {
class Transform;
}

namespace tether::game {

class TransformEventArgs {
public:
    explicit TransformEventArgs(Transform* transform) : _transform(transform) {}
    /// The transform handed over; null once it has been destroyed.
    Transform* GetTransform() const { return _transform.Get(); }

private:
    Ref<Transform> _transform;
};

}  // namespace tether::game
