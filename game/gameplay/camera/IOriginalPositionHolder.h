// An object's rest position in local coordinates, written through to the object, with
// change and initialised notifications. Moves and animations read and write it instead of
// the transform so that they do not fight over the object's position.
#pragma once

#include "engine/core/Object.h"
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
    /// Adds a change handler that lives as long as `owner`.
    virtual void SubscribeOriginalPositionChanged(const Object* owner, ChangedHandler handler) = 0;
    /// True once the holder has taken its object's starting position.
    virtual bool IsInitialized() const = 0;
    /// Adds a handler run when the holder initialises, unless `owner` is gone by then.
    virtual void SubscribeInitialized(const Object* owner, InitializedHandler handler) = 0;
};

}  // namespace tether::game
