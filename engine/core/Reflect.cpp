#include "engine/core/Reflect.h"

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace tether {
namespace {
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

void RegisterTypeName(std::type_index type, std::string name) { TypeNames()[type] = std::move(name); }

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

const ComponentType* ComponentType::base() const {
    return baseType == typeid(void) ? nullptr : TypeRegistry::Instance().Find(baseType);
}

const FieldInfo* ComponentType::FindField(std::string_view n) const {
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
                void* self = t->self(c);
                return self ? field.address(self) : nullptr;
            }
    return nullptr;
}

TETHER_REGISTER_COMPONENT(Component, Component)
TETHER_REGISTER_COMPONENT(Transform, Component)

}  // namespace tether
