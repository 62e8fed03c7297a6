// The on-screen stick: a floating stick that appears where a touch begins inside its area
// (the object's rectangle), with a dead zone and a handle range. Keys, a gamepad's stick and
// scripted input drive the same control through SetExternalDirection.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace tether {

class Joystick : public Component, public PointerHandler {
public:
    /// Current direction: each axis in [-1, 1], length at most 1; zero while untouched or
    /// inside the dead zone.
    Vec2 Direction() const { return _direction; }
    float Horizontal() const { return _direction.x; }
    float Vertical() const { return _direction.y; }
    /// A touch (or an external direction) is holding the stick.
    bool IsHeld() const { return _pointerId >= 0 || _externalHeld; }

    /// Raised once when a hold ends, before the direction resets, so handlers read the last one.
    Event<> OnRelease;
    /// Raised when a hold begins.
    Event<> OnPress;

    /// Drives the stick without a touch (keys, gamepad, scripts): a non-zero direction holds
    /// it, zero releases it. Ignored while a touch holds the stick.
    void SetExternalDirection(const Vec2& direction);

    /// Handle travel for a full deflection (canvas units).
    float handleRange() const { return _handleRange; }
    void SetHandleRange(float r) { _handleRange = r; }
    /// Fraction of the range inside which the direction stays zero.
    float deadZone() const { return _deadZone; }
    void SetDeadZone(float d) { _deadZone = d; }

    /// The drawn stick: a background that appears under the touch and a handle inside it
    /// (either may be null). Level data sets these as fields; code that builds a screen calls this.
    void SetVisuals(RectTransform* background, RectTransform* handle);

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDrag(const PointerEventData&) override;

    TETHER_BINDING(Joystick);

private:
    Vec2 Shape(const Vec2& raw) const;
    void Release();
    void PlaceVisuals(const Vec2& centreScreen, bool shown);
    void MoveHandle();

    float _handleRange = 160.0f;
    float _deadZone = 0.12f;
    bool _floating = true;
    Ref<RectTransform> _background;
    Ref<RectTransform> _handle;

    Vec2 _direction{0.0f};
    Vec2 _centre{0.0f};  // screen pixels where the hold began
    int _pointerId = -1;
    bool _externalHeld = false;
    Vec2 _restPosition{0.0f};
};

}  // namespace tether
