// Registration of the loading screen element.
#include "game/ui/UILoadingScreen.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(UILoadingScreen, UIElement)

}  // namespace tether::game
