// The registry's identity of a component type, light enough for every header: its chain of
// registered bases (so "is this component a T" is one compare, without dynamic_cast), the
// frame phases the type takes part in, and the per-scene live list it is kept in, if any.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace tether {

class Component;

/// Frame phases a component type overrides; the scene visits a component only in those.
enum PhaseBits : std::uint8_t {
    kPhaseFixedUpdate = 1,
    kPhaseUpdate = 2,
    kPhaseLateUpdate = 4,
    kAllPhases = 7,
};

class ComponentTypeId {
public:
    /// This type is `base` or derives from it (both complete: see complete()).
    bool IsA(const ComponentTypeId& base) const {
        return base._depth < _chain.size() && _chain[base._depth] == &base;
    }
    /// The chain of registered bases reaches Component; only then is IsA meaningful.
    bool complete() const { return _complete; }
    std::uint8_t phases() const { return _phases; }
    /// Slot of the scene's live list kept for this type, or -1.
    int liveSlot() const { return _liveSlot; }
    const std::vector<const ComponentTypeId*>& chain() const { return _chain; }
    /// The C++ type registered under this identity.
    std::type_index type() const { return _type; }

private:
    friend class TypeRegistry;
    std::vector<const ComponentTypeId*> _chain;  // Component first, this type last
    std::uint32_t _depth = 0;
    bool _complete = false;
    std::uint8_t _phases = kAllPhases;
    int _liveSlot = -1;
    std::type_index _type = typeid(void);
};

/// How many types may keep a live list (TETHER_LIVE_LIST).
inline constexpr int kMaxLiveLists = 8;

namespace detail {
/// The complete identity registered for exactly this C++ type, or null.
const ComponentTypeId* FindTypeId(std::type_index type);
/// The identity a component of dynamic type `type` carries: its own when registered and
/// complete, otherwise that of its nearest registered ancestor (found once per type).
const ComponentTypeId* TypeIdOfInstance(const Component& c);

}  // namespace detail

/// Phases T overrides, seen at compile time: a hook that T or one of its bases redeclares has
/// another class than Component, or is no longer public (Component's hooks are public, so
/// only a redeclaration hides them).
template <class T>
constexpr std::uint8_t PhasesOf() {
    std::uint8_t m = 0;
    if constexpr (!requires { &T::FixedUpdate; })
        m |= kPhaseFixedUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kPhaseFixedUpdate;
    if constexpr (!requires { &T::Update; })
        m |= kPhaseUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        m |= kPhaseUpdate;
    if constexpr (!requires { &T::LateUpdate; })
        m |= kPhaseLateUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kPhaseLateUpdate;
    return m;
}

/// The registered, complete identity of T, or null (interfaces, types not registered).
template <class T>
const ComponentTypeId* TypeIdOf() {
    static const ComponentTypeId* id = detail::FindTypeId(typeid(T));
    return id;
}

}  // namespace tether
