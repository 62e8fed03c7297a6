// A clickable control: raises onClick when a press and release both land on it while it is
// interactable, and tints its graphic while pressed (greyed while not interactable).
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace tether {

class Button : public Component, public PointerHandler {
public:
    /// Raised on every click while interactable; level data wires its listeners.
    WiredEvent<> onClick;
    /// A button that is not interactable ignores pointers and draws greyed.
    bool interactable = true;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool on);
    bool isPressed() const { return _pressed; }
    /// The graphic tinted as feedback (the Image on the same object unless level data says).
    Graphic* targetGraphic() const;

    /// Raises onClick as a click would (scripted input, keyboard); nothing when not interactable.
    void Click();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

    TETHER_BINDING(Button);

private:
    void ApplyTint();

    Ref<Graphic> _targetGraphic;
    Color _pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    Color _disabledTint{0.75f, 0.75f, 0.75f, 0.55f};
    bool _pressed = false;
};

}  // namespace tether
