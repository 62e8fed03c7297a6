// One card of the skins row: a drawing of the character in the skin, its name, and while
// locked a shade with the coin total that unlocks it.
#pragma once

#include "engine/core/Binding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SelectionButton.h"
#include "game/ui/SkinInfo.h"

namespace tether::game {

class SkinCard : public SelectionButton {
public:
    /// Draws `skin` and shows it locked or free to pick.
    void Show(const SkinInfo& skin, bool unlocked);
    /// Tells the selection listener too.
    void OnSelected() override;

    TETHER_BINDING(SkinCard);

    Ref<Image> _body;
    Ref<Image> _head;
    Ref<Image> _leftEye;
    Ref<Image> _rightEye;
    Ref<Image> _hat;
    Ref<Text> _nameText;
    Ref<GameObject> _lock;
    Ref<Text> _priceText;
};

}  // namespace tether::game
