// A reference to a component seen through an interface it implements.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstddef>

namespace tether {

template <class I>
class IRef {
public:
    IRef() = default;
    IRef(std::nullptr_t) {}
    explicit IRef(Component* c) : _ref(c) {}
    I* Get() const { return dynamic_cast<I*>(_ref.Get()); }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    Component* component() const { return _ref.Get(); }

private:
    Ref<Component> _ref;
};

}  // namespace tether
