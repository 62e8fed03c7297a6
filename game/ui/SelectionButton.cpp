/*
 * Turns a press on a button into either a selection or a scroll of its row. Initialize has to run
 * first, since it gathers the rest of the group and attaches the press and release reactions. A
 * press records the pointer's position, Update measures the travel from it, and past the row's
 * threshold the row takes over. The release then selects the button if no scroll began, and
 * otherwise stops the row.
 */
#include "game/ui/SelectionButton.h"

#include "engine/core/Reflect.h"

#include "engine/animation/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputSystem.h"
#include "game/ui/ExtensionMethods.h"
#include "game/ui/SelectionGroupScrollRect.h"

namespace tether::game {

TETHER_COMPONENT(SelectionButton, Component) {
    TETHER_FIELD(_icon);
    TETHER_FIELD(_groupScrollRect);
    TETHER_FIELD(buttonIndex);
    TETHER_FIELD(isSelectable);
    TETHER_OP(Select);
    TETHER_OP(Deselect);
}

// The rest size is read from x alone; at 0.8, selecting grows the button to 0.8 * 1.15 = 0.92.
void SelectionButton::Awake() { baseScale = transform().localScale().x; }

Vec2 SelectionButton::PointerPosition() const {
    const InputSystem* input = InputSystem::Of(engine());
    return input ? input->PointerPosition() : Vec2(0.0f);
}

void SelectionButton::Initialize(const std::vector<SelectionButton*>& group) {
    _button = Ref<Button>(GetComponent<Button>());
    _buttonImage = Ref<Image>(GetComponent<Image>());
    _groupOtherButtons.clear();
    for (SelectionButton* b : group)
        if (b && b != this) _groupOtherButtons.emplace_back(b);
    // The reactions hold a Ref instead of a bare this, and do nothing once it no longer resolves.
    Ref<SelectionButton> self(this);
    ExtensionMethods::ApplySelectionAttributes(
        *this, [self] { if (auto* b = self.Get()) b->OnPressed(); },
        [self] { if (auto* b = self.Get()) b->OnReleased(); }, true, 0.0f, 0.3f);
}

void SelectionButton::Select() {
    if (!isSelectable) return;
    Tween::ScaleTo(gameObject(), baseScale * kSelectedScale, kSelectTime);
    OnSelected();
    isSelected = true;
}

void SelectionButton::Deselect() {
    if (!isSelected) return;
    Tween::ScaleTo(gameObject(), baseScale, kSelectTime);
    OnDeselected();
    isSelected = false;
}

void SelectionButton::OnPressed() {
    touchPivot = PointerPosition();
    isPressing = true;
    isScrollingInitiated = false;
}

void SelectionButton::OnReleased() {
    isPressing = false;
    // A selected button returns to its grown size even when the press became a scroll, a path on
    // which Select does not run.
    if (isSelectable && isSelected)
        Tween::ScaleTo(gameObject(), baseScale * kSelectedScale, kSelectTime);
    if (!isScrollingInitiated)
        Select();
    else if (SelectionGroupScrollRect* rect = _groupScrollRect.Get())
        rect->StopScrolling();
}

void SelectionButton::OnSelected() {
    for (auto& other : _groupOtherButtons)
        if (SelectionButton* b = other.Get()) b->Deselect();
}

void SelectionButton::ApplyInfo(const AssetRef& sprite) {
    if (Image* icon = _icon.Get()) icon->SetSprite(sprite);
}

void SelectionButton::Update() {
    SelectionGroupScrollRect* rect = _groupScrollRect.Get();
    // Without a row a press can't become a scroll, however far the pointer travels.
    if (!isPressing || !rect || isScrollingInitiated) return;
    if (glm::length(PointerPosition() - touchPivot) > rect->scrollThreshold) {
        isScrollingInitiated = true;
        rect->StartScrolling();
    }
}

}  // namespace tether::game
