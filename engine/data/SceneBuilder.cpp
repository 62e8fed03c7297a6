/*
 * Turns a resolved description tree into live objects. Build runs three passes over the same
 * roots: Create makes objects and components and records them in _made, SetFields writes values
 * and wires listeners, and Activate applies the switched-off states. The passes are separate
 * because a reference may point at an object later in the tree, which must exist before its
 * address can be stored. Build needs the very roots the RefResolver walked, since both look things
 * up by address.
 */
#include "engine/data/SceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace tether::data {

std::vector<GameObject*> SceneBuilder::Build(
    const std::vector<ObjectDesc>& roots, Transform* parent,
    const std::function<void(const std::vector<GameObject*>&)>& beforeWake) {
    std::vector<GameObject*> made;
    // Opened before the first object and closed on return, so the three passes and beforeWake all
    // run inside one build.
    Scene::Build build(_scene);
    for (auto& r : roots) made.push_back(&Create(r, parent));
    for (auto& r : roots) SetFields(r);
    for (auto& r : roots) Activate(r);
    if (beforeWake) beforeWake(made);
    return made;
}

GameObject& SceneBuilder::Create(const ObjectDesc& desc, Transform* parent) {
    GameObject& go = _scene.CreateObject(desc.name, parent);
    go.SetTag(desc.tag);
    go.SetLayer(desc.layer);
    Transform& t = go.transform();
    t.SetLocalPosition(desc.position);
    t.SetLocalRotation(desc.rotation);
    t.SetLocalScale(desc.scale);
    // m.components[i] matches desc.components[i]; the later passes and component targets rely on
    // this order.
    Made& m = _made[&desc];
    m.object = &go;
    for (auto& c : desc.components) {
        Component& comp = go.AddComponent(c.type->create());
        m.components.push_back(&comp);
    }
    for (auto& child : desc.children) Create(child, &t);
    return go;
}

void SceneBuilder::SetFields(const ObjectDesc& desc) {
    Made& m = _made[&desc];
    for (std::size_t i = 0; i < desc.components.size(); ++i) {
        const ComponentDesc& c = desc.components[i];
        Component& comp = *m.components[i];
        for (auto& [field, value] : c.fields)
            if (void* address = c.type->FieldAddress(comp, *field))
                Apply(*field->type, address, value);
        // Called once per component, after its last field is written, and not at all when the
        // description sets none.
        if (!c.fields.empty()) comp.OnFieldsChanged();
    }
    for (auto& child : desc.children) SetFields(child);
}

void SceneBuilder::Activate(const ObjectDesc& desc) {
    Made& m = _made[&desc];
    for (std::size_t i = 0; i < desc.components.size(); ++i)
        if (!desc.components[i].enabled) m.components[i]->SetEnabled(false);
    for (auto& child : desc.children) Activate(child);
    // Persistence is applied only to roots of the described tree; on a child the flag has no
    // effect here.
    if (desc.persistent && !desc.parent) m.object->SetPersistent(true);
    if (!desc.active) m.object->SetActive(false);
}

// Null for an empty, unknown or unresolved reference. A component of -1 gives the object, -2 its
// Transform, and 2 gives m.components[2].
Object* SceneBuilder::Resolve(const PathRef& ref) const {
    const Target* t = _refs.Find(ref);
    if (!t || t->null || t->unknown) return nullptr;
    if (t->live) return t->live;
    auto it = _made.find(t->desc);
    if (it == _made.end()) return nullptr;
    const Made& m = it->second;
    if (t->component == Target::kObject) return m.object;
    if (t->component == Target::kTransform) return &m.object->transform();
    return m.components.at(static_cast<std::size_t>(t->component));
}

void SceneBuilder::Apply(const TypeDesc& type, void* address, const LevelValue& value) {
    switch (value.kind) {
        case LevelValue::Kind::Plain:
            if (type.fromAny) type.fromAny(address, value.plain);
            break;
        case LevelValue::Kind::Ref:
            if (type.fromAny && type.refToAny)
                type.fromAny(address, type.refToAny(Resolve(value.ref)));
            break;
        case LevelValue::Kind::List:
            // The list must have its length before at() can give element addresses; an empty list
            // in the file resizes it to 0.
            type.resize(address, value.items.size());
            for (std::size_t i = 0; i < value.items.size(); ++i)
                Apply(*type.element, type.at(address, i), value.items[i]);
            break;
        case LevelValue::Kind::Struct:
            for (auto& [field, sub] : value.fields)
                Apply(*field->type, field->address(address), sub);
            break;
        case LevelValue::Kind::Event:
            if (WiredEventBase* event = type.asEvent(address))
                for (auto& l : value.listeners) Wire(*event, l);
            break;
    }
}

// Arguments are resolved once, here, but references are kept as Ref so that a later destruction
// shows at call time. Without a target no listener is added.
void SceneBuilder::Wire(WiredEventBase& event, const ListenerDesc& listener) {
    struct Arg {
        std::any value;
        const TypeDesc* refType = nullptr;
        Ref<Object> ref;
        bool wasSet = false;
    };
    std::vector<Arg> args;
    for (auto& a : listener.args) {
        Arg arg;
        if (a.kind == LevelValue::Kind::Ref) {
            arg.refType = a.type;
            Object* o = Resolve(a.ref);
            arg.ref = o;
            arg.wasSet = o != nullptr;
        } else {
            arg.value = a.plain;
        }
        args.push_back(std::move(arg));
    }
    Object* targetObject = Resolve(listener.target);
    if (!targetObject) return;
    Ref<Object> target(targetObject);
    const Callable* call = listener.call;
    const bool pass = listener.passEventArgs;
    event.AddErasedListener(
        target, [target, call, pass, args = std::move(args)](const std::any* eventArgs) {
            Object* t = target.Get();
            if (!t) return;
            // passEventArgs wins over fixed arguments; with neither, invoke gets null.
            if (pass || args.empty()) {
                call->invoke(*t, pass ? eventArgs : nullptr);
                return;
            }
            std::vector<std::any> values;
            values.reserve(args.size());
            for (auto& a : args) {
                if (!a.refType) {
                    values.push_back(a.value);
                    continue;
                }
                // A fixed reference that has been destroyed since is not passed on as a dangling
                // one.
                Object* o = a.ref.Get();
                // A reference that was null from the start is passed on as null; one that was set
                // and has since died cancels the whole call.
                if (a.wasSet && !o) return;
                values.push_back(a.refType->refToAny(o));
            }
            call->invoke(*t, values.data());
        });
}

}  // namespace tether::data
