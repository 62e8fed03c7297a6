// The coin counter: shows the stored coin total each time it is shown.
#pragma once

#include "engine/core/Binding.h"
#include "engine/ui/Text.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UICoins : public UIElement {
public:
    void Show() override;

    TETHER_BINDING(UICoins);

    Ref<Text> _textCoinsCnt;
};

}  // namespace tether::game
