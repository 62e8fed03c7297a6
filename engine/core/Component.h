// A behaviour placed on a scene object. The engine calls its lifecycle hooks in the order
// of the frame; routines it starts belong to it and end with it.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeId.h"

#include <cstddef>
#include <string>

namespace tether {

class Engine;
class GameObject;
class Random;
class Scene;
class Transform;

/// Where a component is in its life. Enabled and Running are "live" (OnEnable called, OnDisable
/// not yet); Running and Paused have started.
enum class ComponentStage : std::uint8_t {
    New,       // not awoken
    Awake,     // awoken, not enabled, not started
    Enabled,   // enabled, its Start still to come
    Running,   // started and enabled: it takes part in the frame phases
    Paused,    // started, then disabled
    TornDown,  // OnDestroy has run; the memory goes at the end of the flush
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const { return *_time; }
    Random& random() const;

    /// The enabled flag; a disabled component gets no Update and no FixedUpdate.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// The registered type name, or the C++ name when the type is not registered.
    std::string TypeName() const;
    /// The registry's identity this component carries (its type's, or that of its nearest
    /// registered ancestor); null before it is added to an object.
    const ComponentTypeId* typeId() const { return _typeId; }

    template <class T>
    T* GetComponent() const;

    /// Whether the scene's state hash counts this component. Components that only present
    /// the game (sound) say no, so adding them leaves replays' hashes alike.
    virtual bool PartOfStateHash() const { return true; }

    /// Starts a routine: its first step runs now, inside this call.
    RoutineHandle StartRoutine(Routine routine);
    /// Ends one routine of this component; a stale or empty handle does nothing.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Called after level data or an animation wrote bound fields straight into this
    /// component (not through its setters), so it can drop what it derived from them.
    virtual void OnFieldsChanged() {}

    ComponentStage stage() const { return _stage; }
    bool HasStarted() const {
        return _stage == ComponentStage::Running || _stage == ComponentStage::Paused;
    }
    bool HasAwoken() const { return _stage != ComponentStage::New; }
    /// Marked for destruction at the end of the frame (or already torn down).
    bool IsDestroying() const { return _destroying; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    const Time* _time = nullptr;
    const ComponentTypeId* _typeId = nullptr;
    std::uint32_t _phaseIndex[3] = {};  // places in the scene's phase lists
    std::uint8_t _phases = kAllPhases;
    bool live() const {
        return _stage == ComponentStage::Enabled || _stage == ComponentStage::Running;
    }
    bool _enabled = true;
    ComponentStage _stage = ComponentStage::New;
    bool _destroying = false;
    std::size_t _sceneIndex = 0;  // place in the scene's creation-ordered list
};

}  // namespace tether
