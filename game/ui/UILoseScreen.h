// The lose screen: activates and plays its panel animation.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Binding.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UILoseScreen : public UIElement {
public:
    void Show() override;

    TETHER_BINDING(UILoseScreen);

    Ref<Animator> _animator;
};

}  // namespace tether::game
