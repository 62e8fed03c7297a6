// Timed routines as C++20 coroutines. A routine's first step runs inside the call that
// starts it (Component::StartRoutine), up to its first co_await; the engine resumes it
// after Update on a later frame, or once the awaited scaled or real seconds have passed.
#pragma once

#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>

namespace tether {

struct Time;

class Routine {
public:
    enum class Wait { None, Frame, Scaled, Unscaled, Until };

    struct promise_type {
        const Time* time = nullptr;
        Wait wait = Wait::None;
        double until = 0.0;
        int suspendedFrame = 0;
        std::function<bool()> condition;
        /// True while the routine's code runs; a stop then waits for its next suspension.
        bool running = false;
        bool stopRequested = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    Handle _handle;
};

/// co_await WaitFrame{}: resume after Update of the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// co_await WaitSeconds{s}: resume once s seconds of scaled time have passed (stalls at scale 0).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// co_await WaitRealSeconds{s}: resume once s seconds of real time have passed.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// co_await WaitUntil{pred}: resume on the first frame after this one where pred() holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Names one started routine; default-constructed names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace tether
