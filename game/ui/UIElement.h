// A screen element that the screen states show and hide; subclasses refresh what they show.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether::game {

class UIElement : public Component {
public:
    /// Activates the element's object.
    virtual void Show();
    /// Deactivates the element's object.
    virtual void Hide();

    TETHER_BINDING(UIElement);
};

}  // namespace tether::game
