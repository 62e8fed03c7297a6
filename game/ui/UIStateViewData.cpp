// The level-data fields of a screen state entry.
#include "game/ui/UIStateViewData.h"

#include "engine/core/Reflect.h"

#include "game/ui/UIElement.h"

namespace tether::game {

TETHER_BIND(UIStateViewData) {
    TETHER_FIELD(title);
    TETHER_FIELD(uIState);
    TETHER_FIELD(activeElements);
}

}  // namespace tether::game
