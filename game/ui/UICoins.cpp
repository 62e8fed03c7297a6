// The coin counter's refresh on show.
#include "game/ui/UICoins.h"

#include "engine/core/Reflect.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

#include <string>

namespace tether::game {

TETHER_COMPONENT(UICoins, UIElement) {
    TETHER_FIELD(_textCoinsCnt);
}

void UICoins::Show() {
    GameManager* gm = GameManager::Instance();
    if (Text* label = _textCoinsCnt.Get(); label && gm) label->SetText(std::to_string(gm->Coins()));
    UIElement::Show();
}

}  // namespace tether::game
