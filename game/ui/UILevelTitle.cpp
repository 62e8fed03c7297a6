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

void UILevelTitle::Show() {
    GameManager* gm = GameManager::Instance();
    Text* label = titleText.Get();
    if (gm && label) {
        std::string kind;
        if (gm->CurLevelType() == LevelType::Tutorial)
            kind = tutorialPrefix;
        else if (gm->CurLevelType() == LevelType::Main)
            kind = prefix;
        label->SetText(kind + " " +
                       std::to_string(static_cast<long long>(gm->CurDisplayLevel()) + 1));
    }
    UIElement::Show();
}

}  // namespace tether::game
