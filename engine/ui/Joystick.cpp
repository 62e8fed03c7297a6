// The floating stick: touch handling, dead zone and clamping, and the visuals that follow it.
#include "engine/ui/Joystick.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tether {

// The input system hands every live stick the keys' and gamepad's direction each frame.
TETHER_LIVE_LIST(Joystick)

TETHER_COMPONENT(Joystick, Component) {
    TETHER_FIELD(_handleRange);
    TETHER_FIELD(_deadZone);
    TETHER_FIELD(_floating);
    TETHER_FIELD(_background);
    TETHER_FIELD(_handle);
}

namespace {
// Screen pixels per canvas unit at a rectangle (the canvas scale, and any Transform scale).
float PixelsPerUnit(const RectTransform* rt) {
    Vec2 c[4];
    if (!rt || rt->width() <= 0.0f || !rt->GetScreenCorners(c)) return 1.0f;
    float px = glm::length(c[3] - c[0]);
    return px > 0.0f ? px / rt->width() : 1.0f;
}
}  // namespace

void Joystick::Awake() {
    if (RectTransform* bg = _background.Get()) {
        _restPosition = bg->anchoredPosition();
        if (_floating && !IsHeld()) bg->gameObject().SetActive(false);
    }
    MoveHandle();
}

void Joystick::SetVisuals(RectTransform* background, RectTransform* handle) {
    _background = background;
    _handle = handle;
    Awake();
}

void Joystick::OnDisable() {
    // Hidden with the screen that shows it: the hold ends quietly (no release to act on).
    _pointerId = -1;
    _externalHeld = false;
    _direction = Vec2(0.0f);
    PlaceVisuals(_centre, false);
}

Vec2 Joystick::Shape(const Vec2& raw) const {
    float len = glm::length(raw);
    if (!(len > math::kNormalizeEpsilon) || len < _deadZone) return Vec2(0.0f);
    return len > 1.0f ? raw / len : raw;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (_pointerId >= 0) return;  // a second finger does not take the stick over
    if (_externalHeld) Release();
    _pointerId = e.pointerId;
    _centre = e.position;
    RectTransform* bg = _background.Get();
    if (!_floating && bg) {
        Vec2 c[4];
        if (bg->GetScreenCorners(c)) _centre = (c[0] + c[2]) * 0.5f;
    }
    PlaceVisuals(_centre, true);
    OnDrag(e);
    OnPress.Raise();
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId != _pointerId) return;
    float ppu = PixelsPerUnit(GetComponent<RectTransform>());
    float rangePx = std::max(1e-3f, _handleRange * ppu);
    _direction = Shape((e.position - _centre) / rangePx);
    MoveHandle();
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != _pointerId) return;
    Release();
}

void Joystick::SetExternalDirection(const Vec2& direction) {
    if (_pointerId >= 0) return;
    Vec2 d = Shape(direction);
    if (d != Vec2(0.0f)) {
        bool began = !_externalHeld;
        _externalHeld = true;
        _direction = d;
        // Keys and pads show the stick at its resting place, so the player sees the push.
        if (began && _floating)
            if (RectTransform* bg = _background.Get()) {
                bg->SetAnchoredPosition(_restPosition);
                bg->gameObject().SetActive(true);
            }
        MoveHandle();
        if (began) OnPress.Raise();
    } else if (_externalHeld) {
        Release();
    }
}

void Joystick::Release() {
    // Handlers run while the last direction is still readable.
    OnRelease.Raise();
    _pointerId = -1;
    _externalHeld = false;
    _direction = Vec2(0.0f);
    MoveHandle();
    PlaceVisuals(_centre, false);
}

void Joystick::PlaceVisuals(const Vec2& centreScreen, bool shown) {
    RectTransform* bg = _background.Get();
    // Nothing to move while the stick or its visuals are being torn down.
    if (!bg || !_floating || IsDestroying() || bg->gameObject().IsDestroying()) return;
    if (!shown) {
        bg->SetAnchoredPosition(_restPosition);
        bg->gameObject().SetActive(false);
        return;
    }
    bg->gameObject().SetActive(true);
    Vec2 c[4];
    if (!bg->GetScreenCorners(c)) return;
    Vec2 now = (c[0] + c[2]) * 0.5f;
    float ppu = PixelsPerUnit(bg);
    bg->SetAnchoredPosition(bg->anchoredPosition() + (centreScreen - now) / ppu);
}

void Joystick::MoveHandle() {
    if (RectTransform* h = _handle.Get()) h->SetAnchoredPosition(_direction * _handleRange);
}

}  // namespace tether
