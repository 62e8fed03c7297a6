// What a header needs to bind its component to level data: the builder's name and the hook.
// The binding itself lives in the source file, one line per member:
//
//   // header, inside the class:   TETHER_BINDING(GateComponent);
//   // source (include engine/core/Reflect.h):
//   TETHER_COMPONENT(GateComponent, Component) {
//       TETHER_FIELD(_transitionTime);
//       TETHER_OP(Open);
//   }
//
// TETHER_FIELD_AS / TETHER_OP_AS give a data name that differs from the member's, and
// TETHER_OP_OF(Name, void(float)) picks one overload. Value structs bind with TETHER_BIND.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tether {

template <class T>
class TypeBuilder;

/// A reference by path to an object template under content/ ("templates/gate.yaml").
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

/// A reference by path to an asset under content/ (fonts, images, clips).
struct AssetRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const AssetRef&) const = default;
};

using EnumValues = std::vector<std::pair<std::string, std::int64_t>>;

}  // namespace tether

/// Declares a type's binding hook (inside the class, where it may be public).
#define TETHER_BINDING(Class)  \
    using TetherBound = Class; \
    static void TetherBind(::tether::TypeBuilder<Class>& tether_binding)

/// Names an enum's values for level data: TETHER_ENUM(LevelType, {"Core", 0}, {"Gate", 1}).
/// Use it in the enum's own namespace.
#define TETHER_ENUM(Enum, ...)                                   \
    inline const ::tether::EnumValues& TetherEnumValues(Enum*) { \
        static const ::tether::EnumValues values{__VA_ARGS__};   \
        return values;                                           \
    }                                                            \
    inline const char* TetherEnumName(Enum*) {                   \
        return #Enum;                                            \
    }
