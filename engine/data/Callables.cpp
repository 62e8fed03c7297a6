/*
 * Wraps operations as Callable records that take an Object and an array of std::any arguments.
 * Lookups hand out pointers to function-local statics, so a found Callable stays at one address
 * and callers can keep the pointer.
 */
#include "engine/data/Callables.h"

#include "engine/core/GameObject.h"

#include <map>

namespace tether::data {
namespace {
// The argument must hold exactly a bool, or any_cast throws; an object that is not a component is
// left alone.
const Callable& SetEnabledCallable() {
    static const Callable c{"SetEnabled", {&Describe<bool>()}, [](Object& o, const std::any* args) {
                                if (auto* comp = dynamic_cast<Component*>(&o))
                                    comp->SetEnabled(std::any_cast<bool>(args[0]));
                            }};
    return c;
}
const Callable& SetActiveCallable() {
    static const Callable c{"SetActive", {&Describe<bool>()}, [](Object& o, const std::any* args) {
                                if (auto* go = dynamic_cast<GameObject*>(&o))
                                    go->SetActive(std::any_cast<bool>(args[0]));
                            }};
    return c;
}
}  // namespace

const Callable* FindComponentCallable(const ComponentType& type, std::string_view name) {
    // Registered operations get one stable Callable each, made on first use.
    static std::map<const OpInfo*, Callable> wrapped;
    // Registered operations are looked up first, so one named "SetEnabled" takes precedence over
    // the built-in.
    if (const OpInfo* op = type.FindOp(name)) {
        auto it = wrapped.find(op);
        if (it == wrapped.end()) {
            // Captures the OpInfo pointer, not a copy, so the OpInfo must outlive this entry.
            Callable c{op->name, op->params, [op](Object& o, const std::any* args) {
                           if (auto* comp = dynamic_cast<Component*>(&o)) op->invoke(*comp, args);
                       }};
            // Map nodes do not move on later inserts, which keeps pointers returned earlier valid.
            it = wrapped.emplace(op, std::move(c)).first;
        }
        return &it->second;
    }
    if (name == "SetEnabled") return &SetEnabledCallable();
    return nullptr;
}

const Callable* FindObjectCallable(std::string_view name) {
    return name == "SetActive" ? &SetActiveCallable() : nullptr;
}

std::vector<std::string> ComponentCallableNames(const ComponentType& type) {
    std::vector<std::string> out;
    for (const OpInfo* op : type.AllOps()) out.push_back(op->name);
    out.push_back("SetEnabled");
    return out;
}

std::vector<std::string> ObjectCallableNames() {
    return {"SetActive"};
}

}  // namespace tether::data
