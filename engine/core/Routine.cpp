/*
 * Owns coroutine frames and records, at each co_await, what the routine waits for. The awaiters
 * write the kind of wait, its deadline and the current frame into the promise, where
 * RoutineScheduler::Run reads them to decide when to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace tether {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

namespace {
void Suspend(Routine::Handle h, Routine::Wait wait, double until) {
    auto& p = h.promise();
    p.wait = wait;
    p.until = until;
    // Run skips a routine until frameCount exceeds this, so even a zero-second wait lasts into a
    // later frame.
    p.suspendedFrame = p.time ? p.time->frameCount : 0;
}
}  // namespace

void WaitFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, Routine::Wait::Frame, 0); }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    double now = h.promise().time ? h.promise().time->time : 0.0;
    // The deadline is absolute: at time 12.0, waiting 1.5 seconds stores 13.5.
    Suspend(h, Routine::Wait::Scaled, now + seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    double now = h.promise().time ? h.promise().time->unscaledTime : 0.0;
    Suspend(h, Routine::Wait::Unscaled, now + seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    h.promise().condition = condition;
    Suspend(h, Routine::Wait::Until, 0);
}

}  // namespace tether
