// The lose screen: activates and plays its panel animation.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Reflect.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UILoseScreen : public UIElement {
public:
    void Show() override;

    static void Reflect(TypeBuilder<UILoseScreen>& t);

    Ref<Animator> _animator;
};

}  // namespace tether::game
