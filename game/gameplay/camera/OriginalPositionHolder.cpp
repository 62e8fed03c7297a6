// The holder takes its object's starting position before the first frame; a change is
// announced even when the value does not differ, so listeners can resync on any write.
#include "game/gameplay/camera/OriginalPositionHolder.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"

namespace tether::game {

TETHER_COMPONENT(OriginalPositionHolder, Component) {
    TETHER_OP(ChangeOriginalPosition);
}

void OriginalPositionHolder::Start() {
    ChangeOriginalPosition(transform().localPosition());
    _isInitialized = true;
    OnInitialized.Raise();
}

void OriginalPositionHolder::ChangeOriginalPosition(Vec3 value) {
    _originalPosition = value;
    transform().SetLocalPosition(value);
    OnOriginalPositionChanged.Raise(*this, Args{});
}

void OriginalPositionHolder::SubscribeOriginalPositionChanged(const Object* owner,
                                                              ChangedHandler handler) {
    OnOriginalPositionChanged.Subscribe(owner, std::move(handler));
}

void OriginalPositionHolder::SubscribeInitialized(const Object* owner, InitializedHandler handler) {
    OnInitialized.Subscribe(owner, std::move(handler));
}

}  // namespace tether::game
