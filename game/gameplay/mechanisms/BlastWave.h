// A blast's work handed out in a quick wave outward from its epicentre: what lies within the
// first ring happens at once, each further ring a frame later, so a whole wall breaking does
// not all land in one frame. The owner ticks it once a frame while anything waits, and clears
// it when it stops (disabled): a wave never resumes frames later at another blast.
#pragma once

#include "engine/core/Routine.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace tether::game {

class BlastWave {
public:
    /// Frames after the blast for something `distance` from its epicentre: one for each whole
    /// `ring` beyond the first, at most `maxDelay` (a ring of 0 or less: all at once).
    static int Delay(float distance, float ring, int maxDelay);

    /// Runs `act` now when `delay` is 0 or less, else after that many ticks; what is due in
    /// the same tick runs in the order it was added.
    void Add(int delay, std::function<void()> act);
    /// One frame has passed: runs what is now due.
    void Tick();
    /// Ticks once a frame until nothing waits; the owner runs it as its own routine, which
    /// stops with the owner.
    Routine Run();
    /// Forgets what still waits (its owner stopped ticking).
    void Clear() { _waiting.clear(); }
    std::size_t WaitingCount() const { return _waiting.size(); }
    bool Empty() const { return _waiting.empty(); }

private:
    struct Entry {
        int framesLeft;
        std::function<void()> act;
    };
    std::vector<Entry> _waiting;  // by frames left, then in the order added
};

}  // namespace tether::game
