// The level title's refresh on show.
#include "game/ui/UILevelTitle.h"

#include "engine/core/Reflect.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

#include <string>

namespace tether::game {

TETHER_COMPONENT(UILevelTitle, UIElement) {
    TETHER_FIELD(titleText);
    TETHER_FIELD(prefix);
    TETHER_FIELD(tutorialPrefix);
}

// Returns an empty string when there is no game manager, which callers can tell from a real name
// because that holds at least a space and a number.
std::string UILevelTitle::LevelName(const std::string& prefix, const std::string& tutorialPrefix) {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return {};
    std::string kind;
    if (gm->CurLevelType() == LevelType::Tutorial)
        kind = tutorialPrefix;
    else if (gm->CurLevelType() == LevelType::Main)
        kind = prefix;
    // The display level counts from zero: with prefix "Level", a value of 3 gives "Level 4".
    return kind + " " + std::to_string(static_cast<long long>(gm->CurDisplayLevel()) + 1);
}

void UILevelTitle::Show() {
    Text* label = titleText.Get();
    // Without a manager or label the text stays as it is, but the element is still shown.
    if (GameManager::Instance() && label) label->SetText(LevelName(prefix, tutorialPrefix));
    UIElement::Show();
}

}  // namespace tether::game
