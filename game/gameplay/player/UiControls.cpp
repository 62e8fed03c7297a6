// Registers the controls for level data.
#include "game/gameplay/player/UiControls.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(UiControls, UIElement) {
    TETHER_FIELD(_joystickMove);
}

}  // namespace tether::game
