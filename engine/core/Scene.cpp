// Lifecycle, frame phases, deferred destruction and routines of the scene.
#include "engine/core/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstring>

namespace tether {

Scene::Scene(Engine& engine) : _engine(&engine) {}

Scene::~Scene() {
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    // Children are owned by _objects too; drop hierarchy links before freeing.
    _roots.clear();
    _components.clear();
    while (!_objects.empty()) _objects.pop_back();
}

// Objects

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    _objects.push_back(std::move(owned));
    go._born = _buildDepth == 0;
    if (!go._born) _unborn.push_back(&go);
    go._transform = &static_cast<Transform&>(go.AddComponent(std::make_unique<Transform>()));
    _roots.push_back(&go);
    if (parent) go._transform->SetParent(parent, false);
    return go;
}

void Scene::OnParentChanged(GameObject& object, Transform* oldParent) {
    if (!oldParent) std::erase(_roots, &object);
    if (!object.transform().parent()) _roots.push_back(&object);
    OnActiveChanged(object);
}

void Scene::Destroy(GameObject& object) {
    if (object._destroying) return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->_destroying = true;
        for (auto& c : o->_components) c->_destroying = true;
        for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    }
    _pendingObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
    TETHER_ASSERT(&component != &component.gameObject().transform(),
                  "a transform goes with its object: " + component.gameObject().name());
    if (component._destroying) return;
    component._destroying = true;
    _pendingComponents.push_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
    if (object._dead) return;
    Destroy(object);
    TearDown(object);
    EraseDead();
}

void Scene::DestroyAllExceptPersistent() {
    auto roots = _roots;
    for (GameObject* r : roots)
        if (!r->_persistent && !r->_dead) {
            Destroy(*r);
            TearDown(*r);
        }
    EraseDead();
}

void Scene::TearDown(Component& c) {
    DisableComponent(c);
    if (c._awoken) c.OnDestroy();
    c._tornDown = true;
    c._retired = true;  // its subscriptions end here
    StopAllRoutines(c);
    // Nulled rather than erased: a phase may be walking the list by index right now.
    if (c._sceneIndex < _components.size() && _components[c._sceneIndex] == &c)
        _components[c._sceneIndex] = nullptr;
    for (std::size_t p = 0; p < _phaseLists.size(); ++p) {
        auto& list = _phaseLists[p];
        if (c._phaseIndex[p] < list.size() && list[c._phaseIndex[p]] == &c)
            list[c._phaseIndex[p]] = nullptr;
    }
    _needsCompaction = true;
}

void Scene::TearDown(GameObject& object) {
    if (object._dead) return;
    // Children first, then the object itself. The children leave the list in one pass at
    // the end, not one search each, so a wide level goes down in linear time.
    object._tearingDown = true;
    auto children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) TearDown((*it)->gameObject());
    std::erase_if(object.transform()._children,
                  [](Transform* t) { return t->gameObject()._dead; });
    for (auto it = object._components.rbegin(); it != object._components.rend(); ++it)
        TearDown(**it);
    object._dead = true;
    object._retired = true;
    if (Transform* p = object.transform().parent()) {
        if (!p->gameObject()._tearingDown) std::erase(p->_children, &object.transform());
    } else {
        std::erase(_roots, &object);
    }
    object.transform()._parent = nullptr;
    object.transform()._children.clear();
}

void Scene::EraseDead() {
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_dead; });
    std::erase_if(_unborn, [](GameObject* o) { return o->_dead; });
}

void Scene::FlushDestroyed() {
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        auto comps = std::move(_pendingComponents);
        _pendingComponents.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || c->gameObject()._dead) continue;
            TearDown(*c);
            auto& list = c->gameObject()._components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objects = std::move(_pendingObjects);
        _pendingObjects.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) TearDown(*o);
        EraseDead();
    }
    if (_needsCompaction) {
        std::erase(_components, nullptr);
        for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_sceneIndex = i;
        for (std::size_t p = 0; p < _phaseLists.size(); ++p) {
            auto& list = _phaseLists[p];
            std::erase(list, nullptr);
            for (std::size_t i = 0; i < list.size(); ++i)
                list[i]->_phaseIndex[p] = static_cast<std::uint32_t>(i);
        }
        _needsCompaction = false;
    }
}

// Lifecycle

Scene::Build::Build(Scene& scene) : _scene(scene) { ++_scene._buildDepth; }
Scene::Build::~Build() {
    if (--_scene._buildDepth == 0) _scene.EndBuild();
}

void Scene::EndBuild() {
    auto unborn = std::move(_unborn);
    _unborn.clear();
    std::vector<GameObject*> subtreeRoots;
    for (GameObject* o : unborn) {
        Transform* p = o->transform().parent();
        if (!p || p->gameObject()._born) subtreeRoots.push_back(o);
    }
    for (GameObject* o : unborn) o->_born = true;
    for (GameObject* root : subtreeRoots) {
        if (root->_dead) continue;
        Transform* p = root->transform().parent();
        ActivateSubtree(*root, p ? p->gameObject()._activeInHierarchy : true);
    }
}

void Scene::OnComponentAdded(Component& c) {
    c._time = &_engine->time();
    c._sceneIndex = _components.size();
    _components.push_back(&c);
    for (std::size_t p = 0; p < _phaseLists.size(); ++p)
        if (c._phases & (1u << p)) {
            c._phaseIndex[p] = static_cast<std::uint32_t>(_phaseLists[p].size());
            _phaseLists[p].push_back(&c);
        }
    GameObject& go = c.gameObject();
    if (go._born && go._activeInHierarchy) Awaken(c);
}

void Scene::Awaken(Component& c) {
    if (c._awoken || c._destroying) return;
    c._awoken = true;
    c.Awake();
    if (c._enabled && c.gameObject()._activeInHierarchy && !c._destroying) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
    if (c._live) return;
    c._live = true;
    AddToLiveLists(c);
    c.OnEnable();
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _startQueue.push_back(&c);
    }
}

void Scene::DisableComponent(Component& c) {
    if (!c._live) return;
    c._live = false;
    c.OnDisable();
    RemoveFromLiveLists(c);
}

void Scene::AddToLiveLists(Component& c) {
    if (!c._typeId) return;
    for (const ComponentTypeId* link : c._typeId->chain())
        if (link->liveSlot() >= 0) _liveLists[link->liveSlot()].push_back(&c);
}

void Scene::RemoveFromLiveLists(Component& c) {
    if (!c._typeId) return;
    for (const ComponentTypeId* link : c._typeId->chain())
        if (link->liveSlot() >= 0) std::erase(_liveLists[link->liveSlot()], &c);
}

void Scene::SetComponentEnabled(Component& c, bool enabled) {
    if (c._enabled == enabled) return;
    c._enabled = enabled;
    GameObject& go = c.gameObject();
    if (!go._born || !go._activeInHierarchy || !c._awoken) return;
    if (enabled) EnableComponent(c);
    else DisableComponent(c);
}

void Scene::OnActiveChanged(GameObject& object) {
    Transform* p = object.transform().parent();
    bool parentActive = p ? p->gameObject()._activeInHierarchy : true;
    if (!object._born) {
        // Still being built: only the flags change; callbacks wait for the build's end.
        std::vector<GameObject*> stack{&object};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            Transform* op = o->transform().parent();
            o->_activeInHierarchy = o->_activeSelf && (op ? op->gameObject()._activeInHierarchy : true);
            for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
        }
        return;
    }
    ActivateSubtree(object, parentActive);
}

void Scene::ActivateSubtree(GameObject& object, bool parentActive) {
    // Collect the objects whose state in the hierarchy changes, in hierarchy order.
    struct Item {
        GameObject* o;
        bool parentActive;
    };
    std::vector<Item> stack{{&object, parentActive}};
    std::vector<GameObject*> order;
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        bool now = it.o->_activeSelf && it.parentActive;
        bool fresh = false;
        for (auto& c : it.o->_components) fresh |= !c->_awoken && now;
        if (now != it.o->_activeInHierarchy || fresh) order.push_back(it.o);
        it.o->_activeInHierarchy = now;
        auto& kids = it.o->transform().children();
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({&(*k)->gameObject(), now});
    }
    for (GameObject* o : order) {
        if (o->_dead) continue;
        // Index loop: a callback may add components to the object.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (o->_activeInHierarchy) {
                if (!c._awoken) Awaken(c);
                else if (c._enabled) EnableComponent(c);
            } else {
                DisableComponent(c);
                StopAllRoutines(c);
            }
        }
    }
}

// Frame phases

// Only the components whose type overrides the phase are listed. A live component (enabled,
// on an active object) that has started takes part; both flags sit in the component itself.
template <class F>
void Scene::RunPhase(int phase, F&& f) {
    auto& list = _phaseLists[phase];
    const std::size_t n = list.size();  // components added during the phase wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->_started && c->_live) f(*c);
    }
}

void Scene::RunPendingStarts() {
    while (!_startQueue.empty()) {
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        std::vector<Ref<Component>> waiting;
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c || c->_started) continue;
            if (c->_live && c->_enabled && c->gameObject()._activeInHierarchy) {
                c->_started = true;
                c->_startQueued = false;
                c->Start();
            } else {
                c->_startQueued = false;  // queued again when it is next enabled
            }
        }
    }
}

void Scene::RunFixedUpdate() {
    RunPhase(0, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
    RunPhase(1, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
    RunPhase(2, [](Component& c) { c.LateUpdate(); });
}

// Routines

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    // A routine lives only while its object is active: on an inactive or torn-down owner
    // (a listener reached during a level's teardown, say) it would outlive its component.
    if (owner._tornDown || !owner.gameObject()._activeInHierarchy) return {};
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().time = &_engine->time();
    RoutineEntry entry{_nextRoutineId++, &owner, h};
    RoutineHandle handle{entry.id};
    // Listed before the first step, so that a stop from inside that step finds it.
    _routines.push_back(entry);
    if (!Step(h))
        for (auto& r : _routines)
            if (r.id == entry.id) r.handle = {};
    return IsRoutineRunning(handle) ? handle : RoutineHandle{};
}

bool Scene::Step(Routine::Handle handle) {
    auto& p = handle.promise();
    p.running = true;
    handle.resume();
    p.running = false;
    if (handle.done() || p.stopRequested) {
        handle.destroy();
        return false;
    }
    return true;
}

void Scene::Stop(RoutineEntry& entry) {
    // A routine that stops itself (or deactivates its own object) is still on the stack:
    // its frame is released by Step once it suspends.
    if (entry.handle.promise().running) entry.handle.promise().stopRequested = true;
    else entry.handle.destroy();
    entry.handle = {};
}

void Scene::StopRoutine(const Component& owner, RoutineHandle handle) {
    for (auto& r : _routines)
        if (r.id == handle.id && r.owner == &owner && r.handle) Stop(r);
}

void Scene::StopAllRoutines(const Component& owner) {
    for (auto& r : _routines)
        if (r.owner == &owner && r.handle) Stop(r);
}

bool Scene::IsRoutineRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& r : _routines)
        if (r.id == handle.id) return static_cast<bool>(r.handle);
    return false;
}

void Scene::RunRoutines() {
    const Time& t = _engine->time();
    std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& r = _routines[i];
        if (!r.handle) continue;
        auto& p = r.handle.promise();
        if (p.suspendedFrame >= t.frameCount) continue;
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::None:
            case Routine::Wait::Frame: ready = true; break;
            case Routine::Wait::Scaled: ready = t.time + 1e-9 >= p.until; break;
            case Routine::Wait::Unscaled: ready = t.unscaledTime + 1e-9 >= p.until; break;
            case Routine::Wait::Until: ready = !p.condition || p.condition(); break;
        }
        if (!ready) continue;
        Routine::Handle h = r.handle;  // resuming may start routines and grow the list
        if (!Step(h)) _routines[i].handle = {};
    }
    std::erase_if(_routines, [](const RoutineEntry& r) { return !r.handle; });
}

// Queries

template <class Visit>
GameObject* Scene::FirstInHierarchy(bool includeInactive, Visit&& visit) const {
    std::vector<GameObject*> stack(_roots.rbegin(), _roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->_dead || (!includeInactive && !o->_activeInHierarchy)) continue;
        if (visit(*o)) return o;
        auto& kids = o->transform().children();
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(&(*k)->gameObject());
    }
    return nullptr;
}

std::vector<GameObject*> Scene::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    FirstInHierarchy(includeInactive, [&out](GameObject& o) {
        out.push_back(&o);
        return false;
    });
    return out;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : _roots) {
        if (r->_destroying || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
    return FirstInHierarchy(includeInactive, [name](const GameObject& o) {
        return o.name() == name && !o._destroying;
    });
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    return FirstInHierarchy(false, [tag](const GameObject& o) {
        return o.tag() == tag && !o._destroying;
    });
}

std::uint64_t Scene::StateHash() const {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ULL;
        }
    };
    for (GameObject* o : AllObjects(true)) {
        mix(o->name().data(), o->name().size());
        int counted = 0;
        for (const auto& c : o->components()) counted += c->PartOfStateHash() ? 1 : 0;
        int flags[3] = {o->layer(), o->activeSelf(), counted};
        mix(flags, sizeof flags);
        Vec3 p = o->transform().localPosition();
        Quat q = o->transform().localRotation();
        Vec3 s = o->transform().localScale();
        float v[10] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
        for (float& f : v)
            if (f == 0.0f) f = 0.0f;  // -0 and +0 hash alike
        mix(v, sizeof v);
    }
    return h;
}

}  // namespace tether
