// The debug corner's show: only with the development aids on.
#include "game/ui/UIDebugCorner.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "game/core/DebugAids.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(UIDebugCorner, UIElement)

void UIDebugCorner::Show() {
    const DebugAids* aids = engine().GetService<DebugAids>();
    if (aids && aids->winLoseCorner)
        UIElement::Show();
    else
        Hide();
}

}  // namespace tether::game
