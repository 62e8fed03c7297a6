// Screen switching by state, and the global buttons' handlers.
#include "game/ui/UIManager.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/ui/UIElement.h"

#include <algorithm>

namespace tether::game {

namespace {}

TETHER_COMPONENT(UIManager, Component) {
    TETHER_FIELD(_stateViews);
    TETHER_OP(ChangeState);
    TETHER_OP(OnStartGameClick);
    TETHER_OP(OnTestWinLoseClick);
    TETHER_OP(OnEndScreenBtnClick);
    TETHER_OP(OnResetProgressBtnClick);
}

void UIManager::Awake() {
    SetInstance();
    RegisterElements();
}

// Builds the list that ChangeState hides from. References that were not set are left out, and an
// element named by several states is stored once, at its first appearance. Clearing first keeps a
// repeated call from adding to the old list.
void UIManager::RegisterElements() {
    _uiElements.clear();
    for (const UIStateViewData& view : _stateViews)
        for (const Ref<UIElement>& element : view.activeElements)
            if (element.WasSet() &&
                std::find(_uiElements.begin(), _uiElements.end(), element) == _uiElements.end())
                _uiElements.push_back(element);
}

void UIManager::ChangeState(UIState state) {
    auto it = std::find_if(_stateViews.begin(), _stateViews.end(),
                           [state](const UIStateViewData& v) { return v.uIState == state; });
    if (it == _stateViews.end()) {
        // Hiding everything would leave the player without a way on; keep the screens as they are.
        Log::Warning("UIManager: no screen entry for state ", UIStateName(state));
        return;
    }
    // Stored before any element is shown, so a Show that asks for CurrentState already gets the
    // new state.
    _requestedViewData = static_cast<int>(it - _stateViews.begin());
    // Starts from every registered element and strikes out those the state shows; what is left
    // gets hidden. With A, B and C registered and a state naming only B, B is shown, then A and C
    // are hidden.
    _stateDisabledUiElements = _uiElements;
    // A copy: an element's Show may cause level data to touch the entries.
    const std::vector<Ref<UIElement>> shown = it->activeElements;
    for (const Ref<UIElement>& ref : shown) {
        if (UIElement* element = ref.Get()) element->Show();
        auto found =
            std::find(_stateDisabledUiElements.begin(), _stateDisabledUiElements.end(), ref);
        // The search can miss: an unset reference was never registered, and an element listed
        // twice was struck out the first time.
        if (found != _stateDisabledUiElements.end()) _stateDisabledUiElements.erase(found);
    }
    for (const Ref<UIElement>& ref : _stateDisabledUiElements)
        if (UIElement* element = ref.Get()) element->Hide();
}

std::optional<UIState> UIManager::CurrentState() const {
    if (_requestedViewData < 0) return std::nullopt;
    // The state is read from the entry itself, so the index must stay valid: removing or
    // reordering entries after a request would make it point at another one.
    return _stateViews[_requestedViewData].uIState;
}

void UIManager::OnStartGameClick() {
    ChangeState(UIState::ActionPhase);
    // The screen has changed by the time the manager hears of the start, and it changes even when
    // there is no manager.
    if (GameManager* gm = GameManager::Instance()) gm->OnLevelStarted();
}

void UIManager::OnTestWinLoseClick(bool isWin) {
    if (GameManager* gm = GameManager::Instance()) gm->OnLevelFinished(isWin);
}

void UIManager::OnEndScreenBtnClick(bool) {
    if (GameManager* gm = GameManager::Instance()) gm->Init();
}

void UIManager::OnResetProgressBtnClick() {
    if (GameManager* gm = GameManager::Instance()) gm->ResetProgress();
}

}  // namespace tether::game
