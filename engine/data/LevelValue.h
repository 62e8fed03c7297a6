// The parsed, checked form of level-data values, before any object exists: plain values
// ready to copy into fields, references still named by path, listeners still by name.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/data/DataError.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace tether::data {

/// A reference by path: an object, or a component on it (by type, and index among those).
struct PathRef {
    std::string path;
    const ComponentType* component = nullptr;  // null: the object, or the field's target type
    int index = 0;
    Where where;
};

/// A callable on a listener's target: a registered operation or a built-in one.
struct Callable {
    std::string name;
    std::vector<const TypeDesc*> params;
    /// Calls the operation on the target (a component, or the object for built-ins on objects).
    std::function<void(Object&, const std::any* args)> invoke;
};

struct LevelValue;
struct FieldValue;
using FieldValues = std::vector<FieldValue>;

struct ListenerDesc {
    PathRef target;  // target.component null: the object itself
    const Callable* call = nullptr;
    bool passEventArgs = false;  // no fixed args: the event's own arguments
    std::vector<LevelValue> args;
    Where where;
};

struct LevelValue {
    enum class Kind { Plain, Ref, List, Struct, Event };
    Kind kind = Kind::Plain;
    const TypeDesc* type = nullptr;
    std::any plain;                       // Plain (enums already converted)
    PathRef ref;                          // Ref; an empty path is a null reference
    std::vector<LevelValue> items;        // List
    FieldValues fields;                   // Struct
    std::vector<ListenerDesc> listeners;  // Event
    Where where;
};

/// A field of a component or struct and the value it gets.
struct FieldValue {
    const FieldInfo* field = nullptr;
    LevelValue value;
};

/// Sets or merges `value` into a field list: structs merge field by field, the rest replace.
void MergeField(FieldValues& fields, const FieldInfo* field, LevelValue value);

}  // namespace tether::data
