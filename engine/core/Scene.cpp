// Objects, their lifecycle, the frame phases and deferred destruction. Lookups and the state
// hash live in SceneQueries.cpp, routines in RoutineScheduler.
#include "engine/core/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace tether {

Scene::Scene(Engine& engine) : _engine(&engine), _routines(engine.time()) {}

Scene::~Scene() {
    _routines.Clear();
    // Children are owned by _objects too; drop hierarchy links before freeing.
    _roots.clear();
    _components.clear();
    while (!_objects.empty()) _objects.pop_back();
}

// Objects

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    TETHER_ASSERT(!parent || &parent->gameObject().scene() == this,
                  "a parent from another scene for " + name);
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    _objects.push_back(std::move(owned));
    go._stage = _buildDepth == 0 ? ObjectStage::Live : ObjectStage::Building;
    if (go._stage == ObjectStage::Building) _unborn.push_back(&go);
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
    object.Walk([](GameObject& o) {
        o._destroying = true;
        for (auto& c : o._components) c->_destroying = true;
        return WalkStep::Continue;
    });
    _pendingObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (&component == &component.gameObject().transform()) {
        TETHER_ASSERT(false, "a transform goes with its object: " + component.gameObject().name());
        return;
    }
    if (component._destroying) return;
    component._destroying = true;
    _pendingComponents.push_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
    if (object.dead()) return;
    Destroy(object);
    TearDown(object);
    EraseDead();
}

void Scene::DestroyAllExceptPersistent() {
    auto roots = _roots;
    for (GameObject* r : roots)
        if (!r->_persistent && !r->dead()) {
            Destroy(*r);
            TearDown(*r);
        }
    EraseDead();
}

void Scene::OnTagChanged(GameObject& object) {
    if (object.CompareTag(kUntagged))
        std::erase(_tagged, &object);
    else
        _tagged.push_back(&object);
}

void Scene::TearDown(Component& c) {
    if (c._stage == ComponentStage::TornDown) return;
    DisableComponent(c);
    if (c.HasAwoken()) c.OnDestroy();
    c._stage = ComponentStage::TornDown;
    c._retired = true;  // its subscriptions end here
    _routines.StopAll(c);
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
    if (object.dead()) return;
    // Children first, then the object itself. The children leave the list in one pass at
    // the end, not one search each, so a wide level goes down in linear time.
    object._stage = ObjectStage::TearingDown;
    auto children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) TearDown((*it)->gameObject());
    std::erase_if(object.transform()._children,
                  [](Transform* t) { return t->gameObject().dead(); });
    // By index: a teardown callback may add a component to this very object.
    for (std::size_t i = object._components.size(); i-- > 0;) TearDown(*object._components[i]);
    object._stage = ObjectStage::Dead;
    object._retired = true;
    if (Transform* p = object.transform().parent()) {
        if (p->gameObject()._stage != ObjectStage::TearingDown)
            std::erase(p->_children, &object.transform());
    } else {
        std::erase(_roots, &object);
    }
    object.transform()._parent = nullptr;
    object.transform()._children.clear();
    object.transform()._worldMatrixStamp = ~std::uint64_t{0};  // it hangs from nothing now
    object.transform()._worldInverseStamp = ~std::uint64_t{0};
}

void Scene::EraseDead() {
    std::erase_if(_tagged, [](GameObject* o) { return o->dead(); });
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->dead(); });
    std::erase_if(_unborn, [](GameObject* o) { return o->dead(); });
}

void Scene::FlushDestroyed() {
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        auto comps = std::move(_pendingComponents);
        _pendingComponents.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || c->gameObject().dead()) continue;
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
        if (!p || p->gameObject()._stage != ObjectStage::Building) subtreeRoots.push_back(o);
    }
    for (GameObject* o : unborn)
        if (o->_stage == ObjectStage::Building) o->_stage = ObjectStage::Live;
    for (GameObject* root : subtreeRoots) {
        if (root->dead()) continue;
        Transform* p = root->transform().parent();
        ActivateSubtree(*root, p ? p->gameObject()._activeInHierarchy : true);
    }
}

void Scene::OnComponentAdded(Component& c) {
    GameObject& go = c.gameObject();
    c._time = &_engine->time();
    if (go._stage == ObjectStage::TearingDown || go._stage == ObjectStage::Dead) {
        // A listener reached during a teardown may still add one (a tween on a prompt, say):
        // it never wakes and goes with its object, listed nowhere that outlives it.
        c._destroying = true;
        c._stage = ComponentStage::TornDown;
        c._retired = true;
        return;
    }
    c._sceneIndex = _components.size();
    _components.push_back(&c);
    for (std::size_t p = 0; p < _phaseLists.size(); ++p)
        if (c._phases & (1u << p)) {
            c._phaseIndex[p] = static_cast<std::uint32_t>(_phaseLists[p].size());
            _phaseLists[p].push_back(&c);
        }
    if (go._stage == ObjectStage::Live && go._activeInHierarchy) Awaken(c);
}

void Scene::Awaken(Component& c) {
    if (c.HasAwoken() || c._destroying) return;
    c._stage = ComponentStage::Awake;
    c.Awake();
    if (c._enabled && c.gameObject()._activeInHierarchy && !c._destroying) EnableComponent(c);
}

void Scene::EnableComponent(Component& c) {
    if (c.live() || c._stage == ComponentStage::TornDown) return;
    const bool started = c.HasStarted();
    c._stage = started ? ComponentStage::Running : ComponentStage::Enabled;
    AddToLiveLists(c);
    c.OnEnable();
    // Queued once per enabling; a start already made or a second entry is skipped.
    if (!started) _startQueue.push_back(&c);
}

void Scene::DisableComponent(Component& c) {
    if (!c.live()) return;
    c._stage = c._stage == ComponentStage::Running ? ComponentStage::Paused : ComponentStage::Awake;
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
    if (go._stage != ObjectStage::Live || !go._activeInHierarchy || !c.HasAwoken()) return;
    if (enabled) EnableComponent(c);
    else DisableComponent(c);
}

void Scene::OnActiveChanged(GameObject& object) {
    Transform* p = object.transform().parent();
    bool parentActive = p ? p->gameObject()._activeInHierarchy : true;
    if (object._stage == ObjectStage::Building) {
        // Still being built: only the flags change; callbacks wait for the build's end.
        object.Walk([](GameObject& o) {
            Transform* op = o.transform().parent();
            o._activeInHierarchy = o._activeSelf && (op ? op->gameObject()._activeInHierarchy : true);
            return WalkStep::Continue;
        });
        return;
    }
    ActivateSubtree(object, parentActive);
}

void Scene::ActivateSubtree(GameObject& object, bool parentActive) {
    // Collect the objects whose state in the hierarchy changes, in hierarchy order. A walk
    // visits a parent before its children, so each child reads its parent's new state.
    std::vector<GameObject*> order;
    object.Walk([&](GameObject& o) {
        const bool above = &o == &object ? parentActive
                                         : o.transform().parent()->gameObject()._activeInHierarchy;
        const bool now = o._activeSelf && above;
        bool fresh = false;
        for (auto& c : o._components) fresh |= !c->HasAwoken() && now;
        if (now != o._activeInHierarchy || fresh) order.push_back(&o);
        o._activeInHierarchy = now;
        return WalkStep::Continue;
    });
    for (GameObject* o : order) {
        if (o->dead()) continue;
        // Index loop: a callback may add components to the object.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            if (o->_activeInHierarchy) {
                if (!c.HasAwoken()) Awaken(c);
                else if (c._enabled) EnableComponent(c);
            } else {
                DisableComponent(c);
                _routines.StopAll(c);
            }
        }
    }
}

// Frame phases

// Only the components whose type overrides the phase are listed; of those, a component that
// has started and is live (enabled, on an active object) takes part. Its stage says both.
template <class F>
void Scene::RunPhase(int phase, F&& f) {
    auto& list = _phaseLists[phase];
    const std::size_t n = list.size();  // components added during the phase wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->_stage == ComponentStage::Running) f(*c);
    }
}

void Scene::RunPendingStarts() {
    while (!_startQueue.empty()) {
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c || c->_stage != ComponentStage::Enabled) continue;  // queued again when next enabled
            if (c->_enabled && c->gameObject()._activeInHierarchy) {
                c->_stage = ComponentStage::Running;
                c->Start();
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
void Scene::RunRoutines() { _routines.Run(); }

// Routines

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    TETHER_ASSERT(&owner.scene() == this, "a routine started in another component's scene");
    // A routine lives only while its object is active: on an inactive or torn-down owner
    // (a listener reached during a level's teardown, say) it would outlive its component.
    if (owner._stage == ComponentStage::TornDown || !owner.gameObject()._activeInHierarchy)
        return {};
    return _routines.Start(owner, std::move(routine));
}

void Scene::StopRoutine(const Component& owner, RoutineHandle handle) {
    _routines.Stop(owner, handle);
}
void Scene::StopAllRoutines(const Component& owner) { _routines.StopAll(owner); }
bool Scene::IsRoutineRunning(RoutineHandle handle) const { return _routines.IsRunning(handle); }

}  // namespace tether
