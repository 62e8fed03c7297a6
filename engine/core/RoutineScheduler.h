// The routines of one scene: started by a component, resumed after Update once what they
// wait for has come, ended with their component or on request. Resumption follows the order
// in which the routines were started.
#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace tether {

class Component;
struct Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : _time(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine's first step now; the handle names it while it runs.
    RoutineHandle Start(const Component& owner, Routine routine);
    /// Ends one routine of `owner`; a stale or empty handle does nothing.
    void Stop(const Component& owner, RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    /// Resumes every routine whose wait is over (phase 5 of the frame, after Update).
    void Run();
    /// Releases every routine at once (the scene is going away).
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine::Handle handle;
    };
    static bool Step(Routine::Handle handle);
    static void Stop(Entry& entry);

    const Time* _time;
    std::vector<Entry> _routines;
    std::uint64_t _nextId = 1;
};

}  // namespace tether
