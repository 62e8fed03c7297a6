#include "game/ui/UISkinsScreen.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SkinCatalog.h"

#include <string>

namespace tether::game {

TETHER_COMPONENT(UISkinsScreen, Component) {
    TETHER_FIELD(_panel);
    TETHER_FIELD(_covers);
    TETHER_FIELD(_scrollRect);
    TETHER_FIELD(_cardTemplate);
    TETHER_FIELD(_coinsText);
    TETHER_FIELD(_cardSpacing);
    TETHER_FIELD(_rowMargin);
    TETHER_OP(Open);
    TETHER_OP(Close);
}

void UISkinsScreen::Open() {
    if (GameObject* panel = _panel.Get()) panel->SetActive(true);
    if (GameObject* covered = _covers.Get()) covered->SetActive(false);
    if (!_built) BuildCards();
    Refresh();
}

void UISkinsScreen::Close() {
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
    if (GameObject* covered = _covers.Get()) covered->SetActive(true);
}

void UISkinsScreen::BuildCards() {
    // Set ahead of the checks, so the build runs at most once for this screen, even when it
    // returns early.
    _built = true;
    const SkinCatalog* catalog = SkinCatalog::Instance();
    SelectionGroupScrollRect* scroll = _scrollRect.Get();
    RectTransform* row = scroll ? scroll->content.Get() : nullptr;
    SceneLoader* loader = engine().loader();
    // A missing scroll rect is caught here too, since row is null without it; scroll can be used
    // freely below.
    if (!catalog || !row || !loader) {
        Log::Warning("skins screen: no catalog, row or loader to build the cards");
        return;
    }
    const int n = catalog->Count();
    // Each card takes one spacing, with a margin at both ends. Three cards at 260 and a margin of
    // 40 give 860, and the centres computed below fall at -260, 0 and 260 from the middle of the
    // row.
    const float width = _rowMargin * 2.0f + _cardSpacing * static_cast<float>(n);
    row->SetSizeDelta({width, row->sizeDelta().y});
    std::vector<SelectionButton*> group;
    for (int i = 0; i < n; ++i) {
        GameObject* card = loader->Instantiate(_cardTemplate.path, Vec3(0.0f), Quat(1, 0, 0, 0),
                                               &row->transform());
        SkinCard* skinCard = card ? card->GetComponent<SkinCard>() : nullptr;
        if (!skinCard) {
            Log::Warning("skins screen: card template ", _cardTemplate.path, " has no SkinCard");
            continue;
        }
        card->SetName("Skin" + std::to_string(i + 1));
        if (auto* rt = card->GetComponent<RectTransform>())
            rt->SetAnchoredPosition({-width / 2.0f + _rowMargin + _cardSpacing * (i + 0.5f), 0.0f});
        // The card's place in the catalog, counted from zero; Refresh reads it back to find the
        // skin to show.
        skinCard->buttonIndex = i;
        skinCard->_groupScrollRect = Ref<SelectionGroupScrollRect>(scroll);
        // Captures nothing and looks the catalog up at each pick, so no pointer to it is kept in
        // the card.
        skinCard->SetSelectionListener([](int index) {
            if (SkinCatalog* c = SkinCatalog::Instance()) c->Select(index);
        });
        _cards.emplace_back(skinCard);
        group.push_back(skinCard);
    }
    scroll->Initialize();
    // A second pass, because each button is handed the whole group, which is complete only after
    // the loop.
    for (SelectionButton* b : group) b->Initialize(group);
}

void UISkinsScreen::Refresh() {
    const SkinCatalog* catalog = SkinCatalog::Instance();
    if (!catalog) return;
    if (Text* coins = _coinsText.Get()) coins->SetText(std::to_string(catalog->Coins()));
    const int worn = catalog->SelectedIndex();
    for (auto& ref : _cards) {
        SkinCard* card = ref.Get();
        if (!card) continue;
        const int i = card->buttonIndex;
        if (const SkinInfo* skin = catalog->Skin(i)) card->Show(*skin, catalog->IsUnlocked(i));
        // The other cards are deselected before the worn one is selected below.
        if (i != worn) card->Deselect();
    }
    // The worn skin shows selected; choosing it again stores the same index.
    if (worn < static_cast<int>(_cards.size()))
        if (SkinCard* card = _cards[static_cast<std::size_t>(worn)].Get()) card->Select();
}

}  // namespace tether::game
