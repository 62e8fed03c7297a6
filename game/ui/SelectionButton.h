// A button of a group of which one is selected: it grows when selected and shrinks back when
// another is chosen. A press that travels farther than the row's threshold scrolls the row
// instead of selecting.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <functional>
#include <vector>

namespace tether::game {

class SelectionGroupScrollRect;

class SelectionButton : public Component {
public:
    /// Finds the button and image, keeps the rest of `group`, and attaches the press reactions.
    virtual void Initialize(const std::vector<SelectionButton*>& group);
    virtual void OnPressed();
    virtual void OnReleased();
    /// Deselects every other button of the group.
    virtual void OnSelected();
    virtual void OnDeselected() {}
    /// Shows `sprite` on the icon.
    virtual void ApplyInfo(const AssetRef& sprite);

    /// Grows to the selected size and deselects the others; only while selectable.
    void Select();
    /// Shrinks back to the rest size; only while selected.
    void Deselect();
    void SetSelectionListener(std::function<void(int)> listener) { onSelected = std::move(listener); }

    Button* GetButton() const { return _button.Get(); }
    Image* ButtonImage() const { return _buttonImage.Get(); }
    float BaseScale() const { return baseScale; }
    bool IsPressing() const { return isPressing; }
    bool IsScrollingInitiated() const { return isScrollingInitiated; }

    TETHER_BINDING(SelectionButton);

    Ref<Image> _icon;
    Ref<SelectionGroupScrollRect> _groupScrollRect;
    int buttonIndex = 0;
    bool isSelected = false;
    bool isSelectable = false;

    static constexpr float kSelectedScale = 1.15f;
    static constexpr float kSelectTime = 0.15f;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { onSelected = nullptr; }

    std::vector<Ref<SelectionButton>> _groupOtherButtons;
    std::function<void(int)> onSelected;
    Vec2 touchPivot{0.0f};
    float baseScale = 1.0f;
    bool isPressing = false;
    bool isScrollingInitiated = false;

private:
    Vec2 PointerPosition() const;
    Ref<Button> _button;
    Ref<Image> _buttonImage;
};

}  // namespace tether::game
