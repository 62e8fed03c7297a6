// The engine: one scene, the clock, the random generator, services and the systems that
// hook into the frame (input, physics, rendering). Frame() runs one frame in a fixed order.
#pragma once

#include "engine/core/DebugDraw.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace tether {

class Engine;

/// A part of the engine called at fixed points of the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Phase 3: dispatch input events.
    virtual void Input(Engine&) {}
    /// Phase 4, after FixedUpdate: advance one fixed step and report contacts.
    virtual void FixedStep(Engine&) {}
    /// Phase 7: draw the frame.
    virtual void Render(Engine&) {}
};

/// Scene loading and template instances, provided by the level-data layer.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    /// Replaces the loaded scene at the end of the frame, keeping persistent objects.
    virtual void LoadScene(const std::string& name) = 0;
    /// Creates a template's objects at a pose, under `parent` or at the root; null on failure.
    virtual GameObject* Instantiate(const std::string& templatePath, const Vec3& position,
                                    const Quat& rotation, Transform* parent) = 0;
    /// Why the last refused load was refused, one "file:line:column: ..." per line; empty
    /// when the loader cannot say.
    virtual std::string LastError() const { return {}; }
    /// Reads a file ahead of need, so that a later load or instance of it has nothing left to
    /// parse: a scene ("scenes/game.yaml") or a template, with the templates it is made of.
    /// Returns the templates it names in its fields (levels in a list, what a component
    /// spawns), to be read ahead in turn. Nothing is created; errors wait for the real load.
    virtual std::vector<std::string> ReadAhead(const std::string& path) {
        (void)path;
        return {};
    }
};

class Engine {
public:
    explicit Engine(ProjectSettings settings = {}, std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// One frame of `realDt` seconds of real time.
    void Frame(float realDt);

    Scene& scene() { return *_scene; }
    Time& time() { return _time; }
    const Time& time() const { return _time; }
    Random& random() { return _random; }
    DebugDraw& debugDraw() { return _debugDraw; }
    const ProjectSettings& project() const { return _project; }
    ProjectSettings& project() { return _project; }

    /// Systems are called in the order they were added; the engine owns them and destroys
    /// them last first.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        _systems.push_back(std::move(system));
        _systemLookups.clear();
        return ref;
    }
    /// The first system that is a T, or null. Components ask many times a frame (the screen
    /// size, the renderer), so each type's answer is kept until the systems change.
    template <class T>
    T* GetSystem() const {
        static const std::size_t slot = NewSystemLookupSlot();
        if (slot < _systemLookups.size() && _systemLookups[slot].known)
            return static_cast<T*>(_systemLookups[slot].system);
        T* found = nullptr;
        for (auto& s : _systems)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        if (_closing) return found;
        if (slot >= _systemLookups.size()) _systemLookups.resize(slot + 1);
        _systemLookups[slot] = {found, true};
        return found;
    }

    /// Services are looked up by type; the caller keeps ownership.
    template <class T>
    void SetService(T* service) {
        _services[typeid(T)] = service;
    }
    template <class T>
    T* GetService() const {
        auto it = _services.find(typeid(T));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second);
    }
    SceneLoader* loader() const { return GetService<SceneLoader>(); }

    /// Runs `action` at the end of the frame, after deferred destructions.
    void AtEndOfFrame(std::function<void()> action) { _endOfFrame.push_back(std::move(action)); }

    bool quitRequested() const { return _quit; }
    void RequestQuit() { _quit = true; }

private:
    ProjectSettings _project;
    DebugDraw _debugDraw;
    Time _time;
    Random _random;
    std::unique_ptr<Scene> _scene;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    // GetSystem's answers, by a number each asked-for type draws once.
    struct SystemLookup {
        void* system = nullptr;
        bool known = false;
    };
    static std::size_t NewSystemLookupSlot();
    mutable std::vector<SystemLookup> _systemLookups;
    std::map<std::type_index, void*> _services;
    std::vector<std::function<void()>> _endOfFrame;
    double _fixedAccumulator = 0.0;
    bool _quit = false;
    bool _closing = false;
};

}  // namespace tether
