// A row of choices dragged sideways inside a viewport, held between the limits at which its
// ends meet the viewport's edges. The row follows the pointer while scrolling.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace tether::game {

class SelectionGroupScrollRect : public Component {
public:
    /// Once only: resets the row's position, computes the limits, attaches the row's entries.
    void Initialize();
    void StartScrolling();
    void StopScrolling() { isScrolling = false; }

    bool IsScrolling() const { return isScrolling; }
    bool IsInitialized() const { return isInitialized; }
    float MinScrollCoordX() const { return minScrollCoordX; }
    float MaxScrollCoordX() const { return maxScrollCoordX; }

    TETHER_BINDING(SelectionGroupScrollRect);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    /// Pointer travel (pixels) that turns a button press into a scroll.
    float scrollThreshold = 20.0f;

protected:
    void Update() override;

private:
    Vec2 PointerPosition() const;
    /// Screen pixels per row unit, so the row keeps under the finger at any screen size.
    float PixelsPerUnit() const;

    Vec2 touchPivot{0.0f};
    float scrollPivotCoordX = 0.0f;
    float minScrollCoordX = 0.0f;
    float maxScrollCoordX = 0.0f;
    bool isScrolling = false;
    bool isInitialized = false;
};

}  // namespace tether::game
