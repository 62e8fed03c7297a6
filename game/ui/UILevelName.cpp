/*
 * Writes the current level's name into a text label on start and on enable; both go through
 * Refresh, which takes the wording from UILevelTitle.
 */
#include "game/ui/UILevelName.h"

#include "engine/core/Reflect.h"

#include "game/ui/UILevelTitle.h"

namespace tether::game {

TETHER_COMPONENT(UILevelName, Component) {
    TETHER_FIELD(_label);
    TETHER_FIELD(_prefix);
    TETHER_FIELD(_tutorialPrefix);
    TETHER_OP(Refresh);
}

void UILevelName::Start() {
    Refresh();
}

void UILevelName::OnEnable() {
    Refresh();
}

void UILevelName::Refresh() {
    Text* label = _label.Get();
    if (!label) label = GetComponent<Text>();
    if (!label) return;
    const std::string name = UILevelTitle::LevelName(_prefix, _tutorialPrefix);
    // Without a game manager the name comes back empty, and the label keeps the text it has.
    if (!name.empty()) label->SetText(name);
}

}  // namespace tether::game
