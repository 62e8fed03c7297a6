// The skins screen: a row of the catalog's skins, dragged sideways, one of them worn. Opened
// by the skin button over the start screen; picking an unlocked skin puts it on the
// character at once and keeps the choice.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ui/SelectionGroupScrollRect.h"
#include "game/ui/SkinCard.h"

#include <vector>

namespace tether::game {

class UISkinsScreen : public Component {
public:
    void Open();
    void Close();

    const std::vector<Ref<SkinCard>>& Cards() const { return _cards; }

    TETHER_BINDING(UISkinsScreen);

    /// The screen's own panel, shown by Open and hidden by Close.
    Ref<GameObject> _panel;
    /// What the open screen covers (the HUD, whose coin total it shows itself): hidden by Open
    /// and shown again by Close.
    Ref<GameObject> _covers;
    Ref<SelectionGroupScrollRect> _scrollRect;
    TemplateRef _cardTemplate;
    Ref<Text> _coinsText;
    /// Distance between the centres of neighbouring cards, and the margin at the row's ends.
    float _cardSpacing = 260.0f;
    float _rowMargin = 40.0f;

private:
    void BuildCards();
    void Refresh();

    std::vector<Ref<SkinCard>> _cards;
    bool _built = false;
};

}  // namespace tether::game
