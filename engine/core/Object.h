// Base of everything a Ref can point at, and Ref<T>: a weak handle that reads as null once
// its target is destroyed (a slot plus a generation, so a stale handle is detected).
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <type_traits>

namespace tether {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t HandleSlot() const { return _slot; }
    std::uint32_t HandleGeneration() const { return _generation; }
    /// Torn down by the scene (OnDestroy has run); its memory may not be freed yet.
    bool Retired() const { return _retired; }

private:
    friend class Scene;
    std::uint32_t _slot;
    std::uint32_t _generation;
    bool _retired = false;
};

namespace detail {
Object* ResolveHandle(std::uint32_t slot, std::uint32_t generation);
std::uint64_t NextSubscriptionId();
}

/// T may be incomplete where a Ref<T> is declared; it must derive from Object where used.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            _slot = target->HandleSlot();
            _generation = target->HandleGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    /// Keeps the handle itself, so a converted handle to a dead target still reads as set.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _slot(other._slot), _generation(other._generation) {}

    /// The target, or null once it has been destroyed.
    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from Object");
        if (_generation == 0) return nullptr;
        return static_cast<T*>(detail::ResolveHandle(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// Two refs are equal when they name the same object (both null counts as equal).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const Object*>(Get()) == static_cast<const Object*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// Refers to something once, whether or not it still lives.
    bool WasSet() const { return _generation != 0; }
    void Reset() { _slot = _generation = 0; }

private:
    template <class>
    friend class Ref;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace tether
