// An object's rest position in local coordinates, written through to the object, with
// change and initialised notifications. Moves and animations read and write it instead of
// the transform so that they do not fight over the object's position.
#pragma once

#include "engine/math/MathUtil.h"

#include <functional>

namespace tether::game {

class IOriginalPositionHolder {
public:
    /// Empty record passed with change notifications.
    struct Args {};
    using ChangedHandler = std::function<void(IOriginalPositionHolder& sender, const Args&)>;
    using InitializedHandler = std::function<void()>;

    virtual ~IOriginalPositionHolder() = default;
    /// The stored rest position (local coordinates).
    virtual Vec3 OriginalPosition() const = 0;
    /// Stores `value`, moves the object there and notifies change handlers.
    virtual void ChangeOriginalPosition(Vec3 value) = 0;
    /// Adds a change handler owned by `owner`.
    virtual void SubscribeOriginalPositionChanged(const void* owner, ChangedHandler handler) = 0;
    /// True once the holder has taken its object's starting position.
    virtual bool IsInitialized() const = 0;
    /// Adds a handler run once, when the holder initialises.
    virtual void SubscribeInitialized(const void* owner, InitializedHandler handler) = 0;
    /// Removes the handlers of `owner` (change handlers, and a pending initialised one).
    virtual void Unsubscribe(const void* owner) = 0;
};

}  // namespace tether::game
