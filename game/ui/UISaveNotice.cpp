// Watching the store's last save: the first failure of the session is shown, and the notice
// goes away by itself.
#include "game/ui/UISaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(UISaveNotice, Component) {
    TETHER_FIELD(_panel);
    TETHER_FIELD(_messageText);
    TETHER_FIELD(_showFor);
}

void UISaveNotice::Awake() {
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

bool UISaveNotice::Showing() const {
    const GameObject* panel = _panel.Get();
    return panel && panel->activeSelf();
}

void UISaveNotice::Update() {
    if (_notice.empty()) {
        const Prefs* prefs = engine().GetService<Prefs>();
        if (!prefs || prefs->saveProblem().empty()) return;
        _notice = "Progress can't be saved: " + prefs->saveProblem();
        Log::Warning(_notice, " (the game goes on; it tries again at the next change)");
        if (Text* text = _messageText.Get()) text->SetText(_notice);
        if (GameObject* panel = _panel.Get()) panel->SetActive(true);
        _left = _showFor;
        return;
    }
    if (_left <= 0.0f) return;
    _left -= engine().time().unscaledDeltaTime;
    if (_left <= 0.0f)
        if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

}  // namespace tether::game
