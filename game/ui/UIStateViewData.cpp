// The level-data fields of a screen state entry.
#include "game/ui/UIStateViewData.h"

#include "game/ui/UIElement.h"

namespace tether::game {

void UIStateViewData::Reflect(TypeBuilder<UIStateViewData>& t) {
    t.Field("title", &UIStateViewData::title)
        .Field("uIState", &UIStateViewData::uIState)
        .Field("activeElements", &UIStateViewData::activeElements);
}

}  // namespace tether::game
