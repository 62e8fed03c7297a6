// The coin counter's refresh on show, and its count up to a grown total.
#include "game/ui/UICoins.h"

#include "engine/core/Reflect.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace tether::game {

TETHER_COMPONENT(UICoins, UIElement) {
    TETHER_FIELD(_textCoinsCnt);
    TETHER_FIELD(_countUpDelay);
    TETHER_FIELD(_countUpTime);
    TETHER_FIELD(_onCountStep);
    TETHER_FIELD(_onCountEnd);
    TETHER_FIELD(_endHaptic);
}

void UICoins::SetShown(int value) {
    _shown = value;
    if (Text* label = _textCoinsCnt.Get()) label->SetText(std::to_string(value));
}

void UICoins::Show() {
    GameManager* gm = GameManager::Instance();
    UIElement::Show();
    if (!gm) return;
    const int total = gm->Coins();
    StopRoutine(_counting);
    // A first show, a total that did not grow, or no count-up: the total at once.
    if (_shown < 0 || total <= _shown || _countUpTime <= 0.0f) {
        SetShown(total);
        return;
    }
    _counting = StartRoutine(Co_CountUp(_shown, total));
}

Routine UICoins::Co_CountUp(int from, int to) {
    SetShown(from);
    if (_countUpDelay > 0.0f) co_await WaitSeconds{_countUpDelay};
    for (float t = 0.0f; t < _countUpTime; t += time().deltaTime) {
        // Eases out: quick at first, settling onto the total.
        const float k = t / _countUpTime;
        const float eased = 1.0f - (1.0f - k) * (1.0f - k);
        // In 64 bits: a stored total far from the shown one must not overflow the step.
        const double span = static_cast<double>(std::int64_t{to} - from);
        const int value = static_cast<int>(
            std::min<std::int64_t>(to, from + static_cast<std::int64_t>(std::floor(span * eased))));
        if (value != _shown) {
            SetShown(value);
            _onCountStep.Invoke();
        }
        co_await WaitFrame{};
    }
    if (_shown != to) {
        SetShown(to);
        _onCountStep.Invoke();
    }
    if (GameManager* gm = GameManager::Instance(); gm && _endHaptic != HapticKind::None)
        gm->PlayHaptic(_endHaptic);
    _onCountEnd.Invoke();
}

}  // namespace tether::game
