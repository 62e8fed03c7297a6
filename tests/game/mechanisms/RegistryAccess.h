// Reaches a component's level-data fields and operations through the type registry, the way
// the level loader does, so the tests also pin the names level files use.
#pragma once

#include "engine/core/Reflect.h"

#include <any>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace tether::test {

/// The field `name` of `c` as an F; throws when the type, the field or its type is wrong.
template <class F, class C>
F& FieldOf(C& c, std::string_view name) {
    const ComponentType* type = TypeRegistry::Instance().Find(typeid(C));
    if (!type) throw std::logic_error("type not registered: " + std::string(typeid(C).name()));
    const FieldInfo* field = type->FindField(name);
    if (!field) throw std::logic_error(type->name + " has no field " + std::string(name));
    if (field->type->type != typeid(F))
        throw std::logic_error(type->name + "." + std::string(name) + " is a " + field->type->name);
    return *static_cast<F*>(type->FieldAddress(c, *field));
}

/// Calls the registered operation `name` of `c` with the given arguments.
template <class C, class... A>
void CallOp(C& c, std::string_view name, A... args) {
    const ComponentType* type = TypeRegistry::Instance().Find(typeid(C));
    if (!type) throw std::logic_error("type not registered: " + std::string(typeid(C).name()));
    const OpInfo* op = type->FindOp(name);
    if (!op) throw std::logic_error(type->name + " has no operation " + std::string(name));
    if (op->params.size() != sizeof...(A))
        throw std::logic_error(type->name + "." + std::string(name) + ": wrong argument count");
    std::vector<std::any> packed{std::any(args)...};
    op->invoke(c, packed.data());
}

/// Attaches `target`'s operation `name` to `event` the way a level file's listener does:
/// the listener receives the event's own arguments, whose types must match the parameters.
inline void Wire(WiredEventBase& event, Component& target, std::string_view name) {
    const ComponentType* type = TypeRegistry::Instance().Find(std::type_index(typeid(target)));
    const OpInfo* op = type ? type->FindOp(name) : nullptr;
    if (!op) throw std::logic_error("no operation " + std::string(name) + " on the target");
    const auto& args = event.ArgTypes();
    if (args.size() != op->params.size())
        throw std::logic_error(std::string(name) + ": the event passes a different argument count");
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] != op->params[i]->type)
            throw std::logic_error(std::string(name) + ": argument " + std::to_string(i) +
                                   " does not match " + op->params[i]->name);
    Component* c = &target;
    event.AddErasedListener(Ref<Object>(c), [op, c](const std::any* a) { op->invoke(*c, a); });
}

}  // namespace tether::test
