// The lose screen: activates, plays its panel animation and says what ended the run.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Binding.h"
#include "engine/ui/Text.h"
#include "game/ui/UIElement.h"

#include <string>

namespace tether::game {

class UILoseScreen : public UIElement {
public:
    void Show() override;

    TETHER_BINDING(UILoseScreen);

    Ref<Animator> _animator;
    /// Where the card names what dealt the player's last hit, and what it says when no hit
    /// named its cause (a loss with the player unhurt).
    Ref<Text> _causeText;
    std::string _unnamedCause;
};

}  // namespace tether::game
