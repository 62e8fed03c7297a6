/*
 * Forwards a component's requests to the scene and engine reached through its object, passing
 * itself along where the scene must know whose flag or routine is meant. The accessors follow the
 * object pointer unchecked, so the component must already be on an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace tether {

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }
Engine& Component::engine() const { return _gameObject->scene().engine(); }
Random& Component::random() const { return engine().random(); }

void Component::SetEnabled(bool enabled) {
    if (!_gameObject) {
        TETHER_ASSERT(false, "SetEnabled on a component that is on no object: " + TypeName());
        // An assert handler may return, so the flag is still kept.
        _enabled = enabled;
        return;
    }
    scene().SetComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject->activeInHierarchy();
}

std::string Component::TypeName() const {
    // typeid gives the most derived type, even when called from base code.
    if (const ComponentType* t = TypeRegistry::Instance().Find(typeid(*this))) return t->name;
    return typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject) {
        TETHER_ASSERT(false, "a routine started by a component that is on no object: " + TypeName());
        // The routine is dropped unstarted, and the caller gets an empty handle.
        return {};
    }
    return scene().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { scene().StopRoutine(*this, handle); }
void Component::StopAllRoutines() { scene().StopAllRoutines(*this); }
bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return scene().IsRoutineRunning(handle);
}

}  // namespace tether
