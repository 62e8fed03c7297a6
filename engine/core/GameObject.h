// A scene object: name, tag, layer, activation, a transform and its components.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tether {

class Scene;

namespace detail {
/// The component as a T, or null: a compare of registry identities for registered component
/// types, a C++ cast for interfaces and types the registry lacks.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        const ComponentTypeId* want = TypeIdOf<T>();
        const ComponentTypeId* have = c->typeId();
        if (want && have) return have->IsA(*want) ? static_cast<T*>(c) : nullptr;
        return dynamic_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

/// Where an object is in its life.
enum class ObjectStage : std::uint8_t {
    Building,     // created inside an open build: its components wait for the build's end
    Live,
    TearingDown,  // its children and components are being torn down with it
    Dead,         // torn down; the memory goes at the end of the flush
};

/// What a hierarchy walk does after visiting an object.
enum class WalkStep { Continue, SkipChildren, Stop };

/// The tag of an object that was given none.
inline constexpr std::string_view kUntagged = "Untagged";

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Layer number 0-31.
    int layer() const { return _layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }
    /// Marked for destruction at the end of the frame.
    bool IsDestroying() const { return _destroying; }
    ObjectStage stage() const { return _stage; }
    /// Kept when another scene is loaded (root objects only).
    bool persistent() const { return _persistent; }
    void SetPersistent(bool p) { _persistent = p; }
    /// Path from the root, "/Level/Ball".
    std::string Path() const;

    /// Adds a component; on a live, active object it wakes up at once.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        return static_cast<T&>(
            AddComponent(std::make_unique<T>(std::forward<A>(args)...), PhasesOf<T>()));
    }
    /// `phases` are those the component's type overrides, when its registration does not say.
    Component& AddComponent(std::unique_ptr<Component> component,
                            std::uint8_t phases = kAllPhases);
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// First component of type T on this object (the type may be an interface).
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = detail::ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    /// First T on this object or a descendant, depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk([&](GameObject& o) {
            if (!includeInactive && !o._activeInHierarchy) return WalkStep::SkipChildren;
            found = o.GetComponent<T>();
            return found ? WalkStep::Stop : WalkStep::Continue;
        });
        return found;
    }
    /// Visits this object and its descendants depth first, children in order; `visit`
    /// returns a WalkStep. False when a visit stopped the walk.
    template <class Visit>
    bool Walk(Visit&& visit) const {
        GameObject& self = const_cast<GameObject&>(*this);
        switch (visit(self)) {
            case WalkStep::Stop: return false;
            case WalkStep::SkipChildren: return true;
            case WalkStep::Continue: break;
        }
        const auto& kids = _transform->children();
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (!kids[i]->gameObject().Walk(visit)) return false;
        return true;
    }
    /// Every T under this object (itself included), in hierarchy order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// T on this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_transform->parent()
                                                   ? &o->_transform->parent()->gameObject()
                                                   : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        Walk([&](GameObject& o) {
            if (!includeInactive && !o._activeInHierarchy) return WalkStep::SkipChildren;
            o.GetComponents(out);
            return WalkStep::Continue;
        });
    }

    Scene* _scene;
    std::string _name;
    std::string _tag{kUntagged};
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool dead() const { return _stage == ObjectStage::Dead; }
    ObjectStage _stage = ObjectStage::Live;
    bool _destroying = false;
    bool _persistent = false;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace tether
