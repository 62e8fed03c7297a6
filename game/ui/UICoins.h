// The coin counter: shows the stored coin total each time it is shown.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UICoins : public UIElement {
public:
    void Show() override;

    static void Reflect(TypeBuilder<UICoins>& t);

    Ref<Text> _textCoinsCnt;
};

}  // namespace tether::game
