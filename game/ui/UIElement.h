// A screen element that the screen states show and hide; subclasses refresh what they show.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace tether::game {

class UIElement : public Component {
public:
    /// Activates the element's object.
    virtual void Show();
    /// Deactivates the element's object.
    virtual void Hide();

    static void Reflect(TypeBuilder<UIElement>& t);
};

}  // namespace tether::game
