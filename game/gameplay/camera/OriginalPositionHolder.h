// Keeps its object's rest position and writes every change through to the object.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/gameplay/camera/IOriginalPositionHolder.h"

namespace tether::game {

// Stores a local-space position, copies it to the transform and only then raises the change event,
// so a listener reads the new value from here. Start seeds it from the transform through that same
// path.
class OriginalPositionHolder : public Component, public IOriginalPositionHolder {
public:
    Vec3 OriginalPosition() const override { return _originalPosition; }
    void ChangeOriginalPosition(Vec3 value) override;
    void SubscribeOriginalPositionChanged(const Object* owner, ChangedHandler handler) override;
    bool IsInitialized() const override { return _isInitialized; }
    void SubscribeInitialized(const Object* owner, InitializedHandler handler) override;

    TETHER_BINDING(OriginalPositionHolder);

    Event<IOriginalPositionHolder&, const Args&> OnOriginalPositionChanged;
    Event<> OnInitialized;

protected:
    void Start() override;

private:
    Vec3 _originalPosition{0.0f};
    // Set in Start after its change event but before OnInitialized is raised, so handlers of the
    // latter read true.
    bool _isInitialized = false;
};

}  // namespace tether::game
