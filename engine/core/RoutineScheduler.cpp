/*
 * Drives the coroutine frames that Routine gives up, in a list kept in start order. Start runs a
 * routine's first step and Run the later ones, both through Step, which destroys a finished or
 * stopped frame. An ended entry only loses its handle; Run erases such entries after its loop, so
 * indices hold while routines start or stop others.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace tether {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
}

RoutineHandle RoutineScheduler::Start(const Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().time = _time;
    Entry entry{_nextId++, &owner, h};
    RoutineHandle handle{entry.id};
    // Listed before the first step, so that a stop from inside that step finds it.
    _routines.push_back(entry);
    // Searched again by id, because the step may have started other routines and moved the list's
    // storage.
    if (!Step(h))
        for (auto& r : _routines)
            if (r.id == entry.id) r.handle = {};
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::Step(Routine::Handle handle) {
    auto& p = handle.promise();
    p.running = true;
    handle.resume();
    p.running = false;
    // final_suspend keeps a finished frame allocated, so it is destroyed here. On false the caller
    // must clear its copy of the handle.
    if (handle.done() || p.stopRequested) {
        handle.destroy();
        return false;
    }
    return true;
}

void RoutineScheduler::Stop(Entry& entry) {
    // A routine that stops itself (or deactivates its own object) is still on the stack:
    // its frame is released by Step once it suspends.
    if (entry.handle.promise().running) entry.handle.promise().stopRequested = true;
    else entry.handle.destroy();
    // Cleared even while Step has yet to destroy the frame, so IsRunning turns false at once and a
    // second Stop passes over the entry.
    entry.handle = {};
}

void RoutineScheduler::Stop(const Component& owner, RoutineHandle handle) {
    for (auto& r : _routines)
        if (r.id == handle.id && r.owner == &owner && r.handle) Stop(r);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& r : _routines)
        if (r.owner == &owner && r.handle) Stop(r);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& r : _routines)
        if (r.id == handle.id) return static_cast<bool>(r.handle);
    return false;
}

void RoutineScheduler::Run() {
    const Time& t = *_time;
    // Routines started during this pass lie beyond n and wait for a later Run.
    std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& r = _routines[i];
        if (!r.handle) continue;
        auto& p = r.handle.promise();
        if (p.suspendedFrame >= t.frameCount) continue;
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::None:
            case Routine::Wait::Frame: ready = true; break;
            // The margin absorbs rounding: a deadline of 0.3 is met at 0.2999999999.
            case Routine::Wait::Scaled: ready = t.time + 1e-9 >= p.until; break;
            case Routine::Wait::Unscaled: ready = t.unscaledTime + 1e-9 >= p.until; break;
            case Routine::Wait::Until: ready = !p.condition || p.condition(); break;
        }
        if (!ready) continue;
        Routine::Handle h = r.handle;  // resuming may start routines and grow the list
        if (!Step(h)) _routines[i].handle = {};
    }
    std::erase_if(_routines, [](const Entry& r) { return !r.handle; });
}

}  // namespace tether
