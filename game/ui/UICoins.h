// The coin counter: shows the stored coin total each time it is shown. With a count-up time
// set, a total that grew since the counter last showed it counts up to it instead.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"
#include "game/core/HapticKind.h"
#include "game/ui/UIElement.h"

namespace tether::game {

class UICoins : public UIElement {
public:
    void Show() override;

    /// The number the label shows now; -1 before the first show.
    int ShownCoins() const { return _shown; }
    bool IsCounting() const { return IsRoutineRunning(_counting); }

    TETHER_BINDING(UICoins);

    Ref<Text> _textCoinsCnt;
    /// Wait after the show before counting starts (s), and the length of the count (s);
    /// a count-up time of 0 shows the new total at once.
    float _countUpDelay = 0.0f;
    float _countUpTime = 0.0f;
    /// Raised each time the shown number goes up during a count (a tick sound).
    WiredEvent<> _onCountStep;
    /// Raised when a count reaches the total (a chime), after `_endHaptic` played.
    WiredEvent<> _onCountEnd;
    HapticKind _endHaptic = HapticKind::None;

private:
    void SetShown(int value);
    Routine Co_CountUp(int from, int to);

    int _shown = -1;
    RoutineHandle _counting;
};

}  // namespace tether::game
