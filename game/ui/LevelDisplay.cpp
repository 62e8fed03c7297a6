// The progress strip's redraw on every write of the level number.
#include "game/ui/LevelDisplay.h"

#include "engine/core/Reflect.h"

#include "game/core/GameManager.h"
#include "game/ui/LevelStepElement.h"

namespace tether::game {

TETHER_COMPONENT(LevelDisplay, UIElement) {
    TETHER_FIELD(_levelSteps);
}

void LevelDisplay::Start() {
    if (GameManager* gm = GameManager::Instance())
        gm->LevelChanged.Subscribe(this, [this] { Redraw(); });
    // The subscription reports later writes, so the level already stored has to be drawn here
    // once.
    Redraw();
}

void LevelDisplay::Redraw() {
    GameManager* gm = GameManager::Instance();
    const int s = static_cast<int>(_levelSteps.size());
    // An empty strip must stop here, since the remainder below would divide by zero.
    if (!gm || s == 0) return;
    // Level number 7 with 5 markers gives 2: markers 0 and 1 are complete, 2 is current, 3 and 4
    // are incomplete.
    const int p = gm->LevelNum() % s;
    for (int i = 0; i < s; ++i) {
        LevelStepElement* step = _levelSteps[i].Get();
        if (!step) continue;
        if (i < p)
            step->MakeComplete();
        else if (i == p)
            step->MakeCurrent();
        else
            step->MakeIncomplete();
    }
}

}  // namespace tether::game
