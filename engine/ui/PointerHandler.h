// Receivers of pointer events (mouse or finger). The screen layer sends an event to the
// nearest handler on the hit graphic's object or its ancestors.
#pragma once

#include "engine/math/MathUtil.h"

namespace tether {

struct PointerEventData {
    /// 0 for the mouse, finger ids for touches.
    int pointerId = 0;
    /// Screen pixels, y up from the bottom-left.
    Vec2 position{0.0f};
    /// Where the press began.
    Vec2 pressPosition{0.0f};
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    /// Sent to the handler that got the press, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEventData&) {}
    /// After an up over the same handler that got the press.
    virtual void OnPointerClick(const PointerEventData&) {}
    /// The pointer moved while pressed.
    virtual void OnDrag(const PointerEventData&) {}
};

}  // namespace tether
