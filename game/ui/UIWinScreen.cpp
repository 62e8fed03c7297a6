// The win panel's show: the reward, then its animation.
#include "game/ui/UIWinScreen.h"

#include "engine/core/Reflect.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

#include <string>

namespace tether::game {

TETHER_COMPONENT(UIWinScreen, UIElement) {
    TETHER_FIELD(_animator);
    TETHER_FIELD(_textCoinsCnt);
}

void UIWinScreen::Show() {
    GameManager* gm = GameManager::Instance();
    // The reward is written before the base Show, so the panel comes up with the new amount. With
    // no label or no manager the text is left alone and the screen still opens.
    if (Text* label = _textCoinsCnt.Get(); label && gm)
        label->SetText("x" + std::to_string(gm->GetCoinsAddByLvl()));
    UIElement::Show();
    if (Animator* animator = _animator.Get()) animator->Play("ShowPanel", 0, 0.0f);
}

}  // namespace tether::game
