// Switches the screen elements by screen state: the elements a state names are shown, every
// other element that any state names is hidden. Also carries the global buttons' handlers.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/ui/UIState.h"
#include "game/ui/UIStateViewData.h"

#include <optional>
#include <vector>

namespace tether::game {

class UIManager : public Component, public SingleInstance<UIManager> {
public:
    /// The last screen manager created, or null once it is gone.

    /// Shows the elements of `state` (all of them first), then hides the other registered ones.
    void ChangeState(UIState state);
    /// The state of the last request that found an entry; none before the first.
    std::optional<UIState> CurrentState() const;

    void OnStartGameClick();
    void OnTestWinLoseClick(bool isWin);
    /// Recreates the level for the current level number; the flag is not read.
    void OnEndScreenBtnClick(bool isWin);
    void OnResetProgressBtnClick();

    /// Every element that some state names, in order of first appearance.
    const std::vector<Ref<UIElement>>& RegisteredElements() const { return _uiElements; }

    TETHER_BINDING(UIManager);

    std::vector<UIStateViewData> _stateViews;

protected:
    void Awake() override;

private:
    void RegisterElements();

    std::vector<Ref<UIElement>> _uiElements;
    std::vector<Ref<UIElement>> _stateDisabledUiElements;
    int _requestedViewData = -1;  // index into _stateViews
};

}  // namespace tether::game
