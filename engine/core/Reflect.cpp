/*
 * Holds the component type registry and the lookups over it. Registrations only store entries and
 * mark the registry dirty; Resolve then rebuilds each type's base chain, depth and live slot
 * before an identity is handed out. Instance checks use those chains when they are complete and
 * fall back to C++ casts otherwise. Field and operation lookups instead walk the base types by
 * name through the registry.
 */
#include "engine/core/Reflect.h"

#include "engine/core/Assert.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

#include <algorithm>

namespace tether {
namespace {
// Built on first call, so registrations running during static initialization in other source files
// find it ready whatever their order.
std::map<std::type_index, std::string>& TypeNames() {
    static std::map<std::type_index, std::string> names{
        {typeid(float), "float"},         {typeid(double), "double"},
        {typeid(int), "int"},             {typeid(bool), "bool"},
        {typeid(std::string), "string"},  {typeid(Vec2), "Vector2"},
        {typeid(Vec3), "Vector3"},        {typeid(Vec4), "Vector4"},
        {typeid(Quat), "Quaternion"},     {typeid(Color), "Color"},
        {typeid(LayerMask), "LayerMask"}, {typeid(AnimationCurve), "AnimationCurve"},
        {typeid(TemplateRef), "Template"}, {typeid(AssetRef), "Asset"},
        {typeid(GameObject), "GameObject"}, {typeid(Component), "Component"},
        {typeid(Transform), "Transform"},
    };
    return names;
}
}  // namespace

// Describe copies the name into its cached descriptor on first use, so a name registered after
// that does not reach the descriptor.
void RegisterTypeName(std::type_index type, std::string name) { TypeNames()[type] = std::move(name); }

// A name in the table wins over a registered component's name; the raw typeid name is the last
// resort.
std::string detail::PlainName(std::type_index t) {
    auto& names = TypeNames();
    if (auto it = names.find(t); it != names.end()) return it->second;
    if (const ComponentType* c = TypeRegistry::Instance().Find(t)) return c->name;
    return t.name();
}

void detail::FillPlain(TypeDesc& d, std::type_index t) {
    d.kind = ValueKind::Plain;
    d.name = PlainName(t);
}

const FieldInfo* TypeDesc::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, t] : _byName) out.push_back(name);
    return out;
}

// The type's position in _liveTypes becomes its live slot in Resolve, so entries must keep their
// order.
bool TypeRegistry::KeepLiveList(std::type_index type) {
    TETHER_ASSERT(static_cast<int>(_liveTypes.size()) < kMaxLiveLists, "too many live lists");
    _liveTypes.push_back(type);
    _dirty = true;
    return true;
}

void TypeRegistry::Resolve() {
    if (!_dirty) return;
    _dirty = false;
    _nearest.clear();
    for (auto& [name, type] : _byName) {
        ComponentTypeId& id = type->id;
        id._chain.clear();
        id._liveSlot = -1;
        // Up the registered bases, then turned around so that Component comes first.
        const ComponentType* t = type.get();
        // The limit of 64 ends the walk even if registered bases form a loop.
        while (t && id._chain.size() < 64) {
            id._chain.push_back(&t->id);
            t = t->base();
        }
        std::reverse(id._chain.begin(), id._chain.end());
        const ComponentType* root = Find(typeid(Component));
        // A chain is complete only if it starts at Component. When a base is not registered the
        // walk stops early and the type stays incomplete, until a later registration sets _dirty
        // and the chains are rebuilt.
        id._complete = root && id._chain.front() == &root->id;
        // Component has depth 0 and Transform, directly below it, depth 1.
        id._depth = static_cast<std::uint32_t>(id._chain.size() - 1);
    }
    // A live list may be requested before its type is registered; the slot is filled in once both
    // are known.
    for (std::size_t i = 0; i < _liveTypes.size(); ++i)
        if (auto it = _byType.find(_liveTypes[i]); it != _byType.end())
            it->second->id._liveSlot = static_cast<int>(i);
}

const ComponentTypeId* TypeRegistry::IdOfInstance(const Component& c) {
    Resolve();
    const std::type_index dynamic = typeid(c);
    if (auto it = _byType.find(dynamic); it != _byType.end() && it->second->id.complete())
        return &it->second->id;
    // A type the registry lacks (a test's own component, say) carries the identity of its
    // nearest registered ancestor, found once with the C++ casts.
    if (auto it = _nearest.find(dynamic); it != _nearest.end()) return it->second;
    // The greatest depth wins, so an unregistered class derived from Transform gets Transform's
    // identity rather than Component's, although both casts succeed.
    const ComponentTypeId* best = nullptr;
    for (auto& [name, type] : _byName)
        if (type->id.complete() && (!best || type->id._depth > best->_depth) &&
            type->isInstanceDynamic(c))
            best = &type->id;
    // The result is kept even when null; Resolve clears this cache after new registrations, since
    // a nearer ancestor may have appeared.
    _nearest[dynamic] = best;
    return best;
}

const ComponentTypeId* detail::FindTypeId(std::type_index type) {
    TypeRegistry& r = TypeRegistry::Instance();
    r.Resolve();
    const ComponentType* t = r.Find(type);
    return t && t->id.complete() ? &t->id : nullptr;
}

const ComponentTypeId* detail::TypeIdOfInstance(const Component& c) {
    return TypeRegistry::Instance().IdOfInstance(c);
}

bool ComponentType::isInstance(const Component& c) const {
    const ComponentTypeId* of = c.typeId();
    // Comparing identities avoids a cast, but needs both this type's complete chain and an
    // identity on the component.
    if (id.complete() && of) return of->IsA(id);
    return isInstanceDynamic(c);
}

const ComponentType* ComponentType::base() const {
    return baseType == typeid(void) ? nullptr : TypeRegistry::Instance().Find(baseType);
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    // The search starts at the most derived type, so a field there hides a base field of the same
    // name.
    for (const ComponentType* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ComponentType::FindOp(std::string_view n) const {
    for (const ComponentType* t = this; t; t = t->base())
        for (auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

std::vector<const FieldInfo*> ComponentType::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (const ComponentType* b = base()) out = b->AllFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

std::vector<const OpInfo*> ComponentType::AllOps() const {
    std::vector<const OpInfo*> out;
    if (const ComponentType* b = base()) out = b->AllOps();
    for (auto& o : ops) out.push_back(&o);
    return out;
}

void* ComponentType::FieldAddress(Component& c, const FieldInfo& field) const {
    // The field belongs to this type or one of its bases: view the component as that type.
    for (const ComponentType* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (&f == &field) {
                // The accessor casts its void pointer to the type that declared the field, so the
                // pointer must come from that same type's self, which returns null if the
                // component is not an instance.
                void* self = t->self(c);
                return self ? field.address(self) : nullptr;
            }
    return nullptr;
}

// Naming Component as its own base stores void as the base type, which ends every walk up the
// bases.
TETHER_REGISTER_COMPONENT(Component, Component)
TETHER_REGISTER_COMPONENT(Transform, Component)

}  // namespace tether
