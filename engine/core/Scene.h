// The scene: owns every object, keeps components in creation order, runs the lifecycle and
// the frame phases, defers destruction to the end of the frame, and holds the routines.
#pragma once

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tether {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *_engine; }

    /// Creates an empty object at the origin, under `parent` or at the root.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Marks an object and its children for destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Tears an object down now (scene loading); never from inside its own callbacks.
    void DestroyImmediate(GameObject& object);
    /// Destroys every root object that is not persistent, now.
    void DestroyAllExceptPersistent();

    /// While a build is open, new objects stay dormant: fields are set first, and when the
    /// outermost build closes their components wake up in hierarchy order.
    class Build {
    public:
        explicit Build(Scene& scene);
        ~Build();
        Build(const Build&) = delete;
        Build& operator=(const Build&) = delete;

    private:
        Scene& _scene;
    };
    bool IsBuilding() const { return _buildDepth > 0; }

    const std::vector<GameObject*>& roots() const { return _roots; }
    /// Every live object, in hierarchy order.
    std::vector<GameObject*> AllObjects(bool includeInactive = true) const;
    /// Object at an absolute path ("/Level/Ball"), or null.
    GameObject* FindByPath(std::string_view path) const;
    /// First object with the name anywhere in the hierarchy, or null.
    GameObject* FindByName(std::string_view name, bool includeInactive = true) const;
    /// First active object carrying the tag, in hierarchy order.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every active object carrying the tag, in hierarchy order, leaving out those marked
    /// for destruction.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// Whether `a` comes before `b` in hierarchy order (a parent before its children,
    /// siblings in their order, roots in theirs).
    bool ComesBefore(const GameObject& a, const GameObject& b) const;
    /// First component of type T in the scene, in hierarchy order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : _roots)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : _roots) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    /// The components of T that are enabled on active objects, in the order they were
    /// enabled, leaving out those marked for destruction. T keeps a live list
    /// (TETHER_LIVE_LIST beside its registration).
    template <class T>
    std::vector<T*> LiveComponents() const {
        std::vector<T*> out;
        const ComponentTypeId* id = TypeIdOf<T>();
        TETHER_ASSERT(id && id->liveSlot() >= 0, "no live list is kept for this type");
        if (!id || id->liveSlot() < 0) return out;
        for (Component* c : _liveLists[id->liveSlot()])
            if (!c->IsDestroying()) out.push_back(static_cast<T*>(c));
        return out;
    }
    std::size_t ObjectCount() const { return _objects.size(); }

    /// A hash of the scene's state (names, activation, layers, poses) for replay checks.
    std::uint64_t StateHash() const;

    // Frame phases, called by Engine::Frame.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void FlushDestroyed();

    // Routines (through Component).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const Component& owner, RoutineHandle handle);
    void StopAllRoutines(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Lifecycle plumbing for GameObject and Component.
    void OnComponentAdded(Component& c);
    void SetComponentEnabled(Component& c, bool enabled);
    void OnActiveChanged(GameObject& object);
    void OnParentChanged(GameObject& object, Transform* oldParent);
    /// An object gained its first tag or went back to untagged.
    void OnTagChanged(GameObject& object);

private:
    template <class F>
    void RunPhase(int phase, F&& f);
    void AddToLiveLists(Component& c);
    void RemoveFromLiveLists(Component& c);
    /// Walks the live objects in hierarchy order; the first one `visit` accepts, or null.
    template <class Visit>
    GameObject* FirstInHierarchy(bool includeInactive, Visit&& visit) const;
    void Awaken(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void TearDown(GameObject& object);
    void TearDown(Component& c);
    void EraseDead();
    void EndBuild();
    void ActivateSubtree(GameObject& object, bool parentActive);

    Engine* _engine;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;  // creation order; null once destroyed
    // Per phase (fixed update, update, late update), the components whose type overrides
    // it, in creation order; null once destroyed.
    std::array<std::vector<Component*>, 3> _phaseLists;
    std::array<std::vector<Component*>, kMaxLiveLists> _liveLists;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<GameObject>> _pendingObjects;
    std::vector<Ref<Component>> _pendingComponents;
    std::vector<GameObject*> _unborn;
    // Objects with a tag other than untagged (a handful: the ball, the camera, enemies), so
    // a tag lookup does not walk the whole scene; dead ones leave with the flush.
    std::vector<GameObject*> _tagged;
    RoutineScheduler _routines;
    int _buildDepth = 0;
    bool _needsCompaction = false;
};

}  // namespace tether
