// The type registry: every component type lists its fields, events and public operations
// once, beside the class (the form is shown in Binding.h). The level-data loader and the
// validator use nothing else.
//
// Enums are named with TETHER_ENUM in the enum's namespace; plain structs used as field
// values declare TETHER_BINDING too and are described as structs.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/IRef.h"
#include "engine/core/Object.h"
#include "engine/core/Project.h"
#include "engine/core/TypeId.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace tether {

enum class ValueKind { Plain, Enum, Ref, List, Event, Struct };

struct TypeDesc;

/// The values a number field (or each axis of a vector field) may take in level data.
struct NumberRange {
    double min, max;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    /// Address of the field inside an object of the owning type.
    std::function<void*(void* self)> address;
    /// Where a value outside cannot play (a radius of 0, a mass of 1e30); none for most.
    std::optional<NumberRange> range;
};

struct TypeDesc {
    std::type_index type = typeid(void);
    std::string name;
    ValueKind kind = ValueKind::Plain;
    /// Copies a value of this type in and out of std::any (fixed listener arguments).
    std::function<void(void* dst, const std::any& value)> fromAny;
    std::function<std::any(const void* src)> toAny;

    // Enum
    EnumValues enumValues;
    std::function<std::any(std::int64_t)> enumToAny;

    // Ref: a Ref<T>, an IRef<T> (field form) or a T* (operation parameter form)
    std::type_index refTarget = typeid(void);
    bool refToObject = false;  // the target is a GameObject rather than a component
    std::function<bool(Object*)> accepts;
    std::function<std::any(Object*)> refToAny;

    // List
    const TypeDesc* element = nullptr;
    std::function<std::size_t(const void*)> size;
    std::function<void(void*, std::size_t)> resize;
    std::function<void*(void*, std::size_t)> at;

    // Event
    std::function<WiredEventBase*(void*)> asEvent;
    /// The decayed argument types every listener of the event receives.
    std::vector<const TypeDesc*> eventArgs;

    // Struct
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view name) const;
};

struct OpInfo {
    std::string name;
    std::vector<const TypeDesc*> params;
    /// Calls the operation on a component of the owning type with one std::any per parameter.
    std::function<void(Component&, const std::any* args)> invoke;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<void*(Component&)> self;               // the component as its own type
    /// The component is of this type or derives from it.
    bool isInstance(const Component& c) const;
    /// The same, asked of the C++ type itself (for components of types the registry lacks).
    std::function<bool(const Component&)> isInstanceDynamic;
    /// Identity for lookups: base chain, frame phases, live list.
    ComponentTypeId id;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    /// The registered base type, or null.
    const ComponentType* base() const;
    /// Field or operation of this type or its bases.
    const FieldInfo* FindField(std::string_view name) const;
    const OpInfo* FindOp(std::string_view name) const;
    /// Every field and operation, bases first.
    std::vector<const FieldInfo*> AllFields() const;
    std::vector<const OpInfo*> AllOps() const;
    /// Address of a field (found with FindField on this type) inside a component.
    void* FieldAddress(Component& c, const FieldInfo& field) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T, class Base>
    bool RegisterComponent(std::string name);
    /// Every scene keeps a list of the live components of this type (TETHER_LIVE_LIST).
    bool KeepLiveList(std::type_index type);
    /// Links every type to its registered bases; lookups call it after registrations.
    void Resolve();
    /// The identity a component carries (see detail::TypeIdOfInstance).
    const ComponentTypeId* IdOfInstance(const Component& c);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& types() const {
        return _byName;
    }
    /// Names of every registered component type, sorted.
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> _byName;
    std::map<std::type_index, ComponentType*> _byType;
    std::map<std::type_index, const ComponentTypeId*> _nearest;  // types not registered
    std::vector<std::type_index> _liveTypes;
    bool _dirty = true;
};

// Describing value types

template <class T>
const TypeDesc& Describe();

namespace detail {
template <class C, class Sig>
using MemberFn = Sig C::*;
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class T>
struct IsIRef : std::false_type {};
template <class U>
struct IsIRef<IRef<U>> : std::true_type {
    using Target = U;
};
// The referenced type of Ref<U>, IRef<U> and U*, picked without naming members that the
// other forms lack.
template <class T>
struct RefTargetOf {
    using type = void;
};
template <class U>
struct RefTargetOf<Ref<U>> {
    using type = U;
};
template <class U>
struct RefTargetOf<IRef<U>> {
    using type = U;
};
template <class U>
struct RefTargetOf<U*> {
    using type = std::remove_cv_t<U>;
};
template <class... A>
std::vector<const TypeDesc*> EventArgDescs(const WiredEvent<A...>*) {
    return {&Describe<std::decay_t<A>>()...};
}
template <class T>
concept HasEnumValues = requires(T* p) {
    TetherEnumValues(p);
};
template <class T>
concept HasBinding = requires {
    &T::TetherBind;
};

std::string PlainName(std::type_index t);
void FillPlain(TypeDesc& d, std::type_index t);
}  // namespace detail

template <class T>
class TypeBuilder;

template <class T>
const TypeDesc& Describe() {
    static const TypeDesc* desc = [] {
        auto* d = new TypeDesc;
        d->type = typeid(T);
        if constexpr (std::is_copy_assignable_v<T>) {
            d->fromAny = [](void* dst, const std::any& v) {
                if (auto* p = std::any_cast<T>(&v)) *static_cast<T*>(dst) = *p;
            };
            d->toAny = [](const void* src) { return std::any(*static_cast<const T*>(src)); };
        }
        if constexpr (std::is_enum_v<T>) {
            static_assert(detail::HasEnumValues<T>, "name the enum's values with TETHER_ENUM");
            d->kind = ValueKind::Enum;
            d->name = TetherEnumName(static_cast<T*>(nullptr));
            d->enumValues = TetherEnumValues(static_cast<T*>(nullptr));
            d->enumToAny = [](std::int64_t v) { return std::any(static_cast<T>(v)); };
        } else if constexpr (detail::IsRef<T>::value || detail::IsIRef<T>::value ||
                             std::is_pointer_v<T>) {
            using U = typename detail::RefTargetOf<T>::type;
            d->kind = ValueKind::Ref;
            d->refTarget = typeid(U);
            d->refToObject = std::is_same_v<U, GameObject>;
            d->accepts = [](Object* o) { return dynamic_cast<U*>(o) != nullptr; };
            d->refToAny = [](Object* o) {
                U* u = dynamic_cast<U*>(o);
                if constexpr (std::is_pointer_v<T>)
                    return std::any(u);
                else if constexpr (detail::IsRef<T>::value)
                    return std::any(Ref<U>(u));
                else
                    return std::any(IRef<U>(dynamic_cast<Component*>(o)));
            };
            d->name = std::string(std::is_pointer_v<T> ? "Pointer<" : "Ref<") +
                      detail::PlainName(typeid(U)) + ">";
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            d->kind = ValueKind::List;
            d->element = &Describe<E>();
            d->name = "List<" + d->element->name + ">";
            d->size = [](const void* v) { return static_cast<const T*>(v)->size(); };
            d->resize = [](void* v, std::size_t n) { static_cast<T*>(v)->resize(n); };
            d->at = [](void* v, std::size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
        } else if constexpr (std::is_base_of_v<WiredEventBase, T>) {
            d->kind = ValueKind::Event;
            d->name = "Event";
            d->asEvent = [](void* v) -> WiredEventBase* { return static_cast<T*>(v); };
            d->eventArgs = detail::EventArgDescs(static_cast<const T*>(nullptr));
        } else if constexpr (detail::HasBinding<T> && !std::is_base_of_v<Component, T>) {
            d->kind = ValueKind::Struct;
            d->name = detail::PlainName(typeid(T));
            TypeBuilder<T> builder(d->fields);
            T::TetherBind(builder);
        } else {
            detail::FillPlain(*d, typeid(T));
        }
        return d;
    }();
    return *desc;
}

/// Names a value type for messages ("LevelType"); structs and plain types use it.
void RegisterTypeName(std::type_index type, std::string name);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::vector<FieldInfo>& fields, std::vector<OpInfo>* ops = nullptr)
        : _fields(fields), _ops(ops) {}

    /// A field set from level data (tuning values, references, event listeners).
    template <class F, class C>
    TypeBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "a field of the bound type or of one of its bases");
        _fields.push_back({std::move(name), &Describe<F>(), [member](void* self) -> void* {
                               return &(static_cast<T*>(self)->*member);
                           }});
        return *this;
    }
    /// Bounds the field added last: level data with a value outside is refused.
    TypeBuilder& Range(double min, double max) {
        _fields.back().range = NumberRange{min, max};
        return *this;
    }
    /// A public operation that level-data listeners may call.
    template <class R, class C, class... P>
    TypeBuilder& Op(std::string name, R (C::*fn)(P...)) {
        AddOp<P...>(std::move(name), [fn](T& t, auto&&... a) { (t.*fn)(a...); });
        return *this;
    }
    template <class R, class C, class... P>
    TypeBuilder& Op(std::string name, R (C::*fn)(P...) const) {
        AddOp<P...>(std::move(name), [fn](T& t, auto&&... a) { (t.*fn)(a...); });
        return *this;
    }

private:
    template <class... P, class Call>
    void AddOp(std::string name, Call call) {
        if (!_ops) return;
        OpInfo op;
        op.name = std::move(name);
        op.params = {&Describe<std::decay_t<P>>()...};
        op.invoke = [call](Component& c, const std::any* args) {
            // An operation is reached through its registered type, which stays for the
            // program's life: looked up once, not at every call.
            static const ComponentType* const type = TypeRegistry::Instance().Find(typeid(T));
            if (!type || !type->isInstance(c)) return;
            Invoke<P...>(call, static_cast<T&>(c), args, std::index_sequence_for<P...>{});
        };
        _ops->push_back(std::move(op));
    }
    template <class... P, class Call, std::size_t... I>
    static void Invoke(Call& call, T& self, const std::any* args, std::index_sequence<I...>) {
        call(self, std::any_cast<const std::decay_t<P>&>(args[I])...);
    }

    std::vector<FieldInfo>& _fields;
    std::vector<OpInfo>* _ops;
};

template <class T, class Base>
bool TypeRegistry::RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = typeid(T);
    type->baseType =
        std::is_same_v<T, Base> ? std::type_index(typeid(void)) : std::type_index(typeid(Base));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        type->create = [] { return std::unique_ptr<Component>(new T()); };
    type->self = [t = type.get()](Component& c) -> void* {
        return t->isInstance(c) ? static_cast<T*>(&c) : nullptr;
    };
    if constexpr (std::is_same_v<T, Component>)
        type->isInstanceDynamic = [](const Component&) { return true; };
    else
        type->isInstanceDynamic = [](const Component& c) {
            return dynamic_cast<const T*>(&c) != nullptr;
        };
    type->id._phases = PhasesOf<T>();
    type->id._type = typeid(T);
    if constexpr (requires(TypeBuilder<T> & b) { T::TetherBind(b); }) {
        TypeBuilder<T> builder(type->fields, &type->ops);
        T::TetherBind(builder);
    }
    _byType[typeid(T)] = type.get();
    _byName[name] = std::move(type);
    _dirty = true;
    return true;
}

}  // namespace tether

/// Registers a component type and its base (the base's fields and operations are inherited).
#define TETHER_REGISTER_COMPONENT(Class, Base)                                     \
    namespace {                                                                    \
    [[maybe_unused]] const bool kRegistered_##Class =                              \
        ::tether::TypeRegistry::Instance().RegisterComponent<Class, Base>(#Class); \
    }

/// Keeps, in every scene, the list of the type's components that are enabled on active
/// objects, in the order they were enabled (for what the engine looks up every frame).
#define TETHER_LIVE_LIST(Class)                                                  \
    namespace {                                                                  \
    [[maybe_unused]] const bool kLiveList_##Class =                              \
        ::tether::TypeRegistry::Instance().KeepLiveList(typeid(Class));          \
    }

/// Opens a type's binding block (see Binding.h); the body lists TETHER_FIELD / TETHER_OP lines.
#define TETHER_BIND(Class) \
    void Class::TetherBind([[maybe_unused]] ::tether::TypeBuilder<Class>& tether_binding)

/// Registers a component type with its base and opens its binding block.
#define TETHER_COMPONENT(Class, Base)      \
    TETHER_REGISTER_COMPONENT(Class, Base) \
    TETHER_BIND(Class)

/// A field set from level data under the member's own name (tuning values, refs, events).
#define TETHER_FIELD(member) tether_binding.Field(#member, &TetherBound::member)
#define TETHER_FIELD_AS(name, member) tether_binding.Field(name, &TetherBound::member)
/// A number field (or each axis of a vector field) that level data sets from `min` to `max`.
#define TETHER_FIELD_RANGE(member, min, max) \
    tether_binding.Field(#member, &TetherBound::member).Range(min, max)
#define TETHER_FIELD_AS_RANGE(name, member, min, max) \
    tether_binding.Field(name, &TetherBound::member).Range(min, max)
/// A public operation that level-data listeners may call.
#define TETHER_OP(fn) tether_binding.Op(#fn, &TetherBound::fn)
#define TETHER_OP_AS(name, fn) tether_binding.Op(name, &TetherBound::fn)
/// One overload of an operation, named by its signature: TETHER_OP_OF(ZoomIn, void(float)).
#define TETHER_OP_OF(fn, ...) \
    tether_binding.Op(        \
        #fn, static_cast<::tether::detail::MemberFn<TetherBound, __VA_ARGS__>>(&TetherBound::fn))
