// The win screen: shows the reward of one level ("x25") and plays its panel animation.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Binding.h"
#include "engine/ui/Text.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UIWinScreen : public UIElement {
public:
    void Show() override;

    TETHER_BINDING(UIWinScreen);

    Ref<Animator> _animator;
    Ref<Text> _textCoinsCnt;
};

}  // namespace tether::game
