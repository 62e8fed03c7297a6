// Entries are kept sorted by the frames they still wait, so a tick takes them off the front.
#include "game/gameplay/mechanisms/BlastWave.h"

#include <algorithm>
#include <iterator>

namespace tether::game {

int BlastWave::Delay(float distance, float ring, int maxDelay) {
    if (!(ring > 0.0f) || !(distance > 0.0f) || maxDelay <= 0) return 0;
    const float rings = distance / ring;
    if (!(rings < static_cast<float>(maxDelay))) return maxDelay;
    return static_cast<int>(rings);
}

void BlastWave::Add(int delay, std::function<void()> act) {
    if (delay <= 0) {
        act();
        return;
    }
    // After everything due in the same frame or sooner: a later blast's work keeps its turn.
    const auto at = std::upper_bound(_waiting.begin(), _waiting.end(), delay,
                                     [](int d, const Entry& e) { return d < e.framesLeft; });
    _waiting.insert(at, Entry{delay, std::move(act)});
}

void BlastWave::Tick() {
    for (Entry& e : _waiting) --e.framesLeft;
    const auto due = std::find_if(_waiting.begin(), _waiting.end(),
                                  [](const Entry& e) { return e.framesLeft > 0; });
    // Taken off the list before they run, so whatever they set off may add to the wave.
    std::vector<Entry> now(std::make_move_iterator(_waiting.begin()), std::make_move_iterator(due));
    _waiting.erase(_waiting.begin(), due);
    for (Entry& e : now) e.act();
}

Routine BlastWave::Run() {
    while (!Empty()) {
        co_await WaitFrame{};
        Tick();
    }
}

}  // namespace tether::game
