/*
 * Turns a pressed flag and an interactable flag into a tint on one graphic. Pointer events,
 * disabling and SetInteractable change the flags and then call ApplyTint. Pointer clicks and
 * clicks from code meet in Click, which raises onClick only while the button is interactable,
 * active and enabled.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"

namespace tether {

TETHER_COMPONENT(Button, Component) {
    TETHER_FIELD(onClick);
    TETHER_FIELD(interactable);
    TETHER_FIELD(_targetGraphic);
    TETHER_FIELD(_pressedTint);
    TETHER_FIELD(_disabledTint);
    TETHER_OP(SetInteractable);
    TETHER_OP(Click);
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    if (!on) _pressed = false;
    ApplyTint();
}

void Button::Click() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

// Level data and code may flip `interactable` directly; the tint follows every frame.
void Button::Update() {
    ApplyTint();
}

void Button::OnDisable() {
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable) return;
    _pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    // The disabled tint is tested first because clearing `interactable` directly can leave
    // _pressed set.
    g->SetTint(!interactable ? _disabledTint : _pressed ? _pressedTint : Color{1, 1, 1, 1});
}

}  // namespace tether
