// The frame, in order: time, starts, input, fixed steps, update and routines, late update,
// render, deferred destruction.
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>

namespace tether {

Engine::Engine(ProjectSettings settings, std::uint64_t seed)
    : _project(std::move(settings)), _random(seed), _scene(std::make_unique<Scene>(*this)) {
    _time.fixedDeltaTime = _project.fixedDeltaTime;
    _time.maximumDeltaTime = _project.maximumDeltaTime;
}

Engine::~Engine() {
    // The scene goes first: components may still reach systems while they are torn down.
    _scene->DestroyAllExceptPersistent();
    _scene.reset();
    // The last added goes first, and each leaves the list before it goes, so a system that
    // asks for another on its way out finds one still there (never one already gone).
    // Lookups made meanwhile are answered afresh, never kept.
    _systemLookups.clear();
    _closing = true;
    while (!_systems.empty()) _systems.pop_back();
}

std::size_t Engine::NewSystemLookupSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Engine::Frame(float realDt) {
    // 1. Time
    // A clock that stepped back or reads NaN counts as no time, so game time stays sound.
    float unscaled = realDt > 0.0f ? std::min(realDt, _time.maximumDeltaTime) : 0.0f;
    _time.unscaledDeltaTime = unscaled;
    _time.deltaTime = unscaled * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += unscaled;
    _time.frameCount += 1;
    float frameDt = _time.deltaTime;

    // 2. Starts pending from the last frame
    _scene->RunPendingStarts();

    // 3. Input
    for (auto& s : _systems) s->Input(*this);

    // 4. Fixed steps
    _fixedAccumulator += frameDt;
    const float step = _time.fixedDeltaTime;
    int steps = 0;
    const int maxSteps = std::max(1, static_cast<int>(_time.maximumDeltaTime / step + 0.5f));
    while (step > 0 && _fixedAccumulator + 1e-7 >= step && steps < maxSteps) {
        _fixedAccumulator -= step;
        ++steps;
        _time.inFixedStep = true;
        _time.deltaTime = step;
        _scene->RunFixedUpdate();
        for (auto& s : _systems) s->FixedStep(*this);
        _time.fixedTime += step;
        _time.inFixedStep = false;
        _time.deltaTime = frameDt;
    }
    if (steps == maxSteps) _fixedAccumulator = std::min(_fixedAccumulator, static_cast<double>(step));

    // 5. Update, routines, starts of components created during the frame
    _scene->RunUpdate();
    _scene->RunRoutines();
    _scene->RunPendingStarts();

    // 6. Late update
    _scene->RunLateUpdate();

    // 7. Render
    for (auto& s : _systems) s->Render(*this);

    // 8. Deferred destructions, then end-of-frame actions (scene loads)
    _scene->FlushDestroyed();
    while (!_endOfFrame.empty()) {
        auto actions = std::move(_endOfFrame);
        _endOfFrame.clear();
        for (auto& a : actions) a();
        _scene->FlushDestroyed();
    }
}

}  // namespace tether
