// Events. Event<Args...> is the code-level event: handlers raised on a snapshot.
// WiredEvent<Args...> holds listeners attached by level data (a target component and one of
// its operations) and by code at run time. Listeners run synchronously, in the order they
// were attached.
//
// A subscription belongs to its subscriber: `Subscribe(this, fn)` / `AddListener(this, fn)`
// keep a Ref to the owner, and once the owner is torn down its entries are skipped and
// dropped, so a component never unsubscribes in OnDestroy. Code that is not an object (the
// app, tests) subscribes without an owner; such an entry lasts as long as the event.
#pragma once

#include "engine/core/Assert.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <typeindex>
#include <vector>

namespace tether {

class GameObject;
class Transform;

/// Names one subscription or listener, for the rare removal while its owner lives on.
struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Subscription&) const = default;
};

namespace detail {
/// The guard of an entry: an owner (live until torn down) or none.
struct OwnerGuard {
    Ref<Object> owner;
    bool guarded = false;

    OwnerGuard() = default;
    explicit OwnerGuard(const Object* o)
        : owner(const_cast<Object*>(o)), guarded(o != nullptr) {}
    bool Live() const {
        if (!guarded) return true;
        const Object* o = owner.Get();
        return o && !o->Retired();
    }
};
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler that lives as long as `owner`, an object or component (usually `this`).
    Subscription Subscribe(const Object* owner, Handler handler) {
        TETHER_ASSERT(owner != nullptr, "an owned subscription needs its owner");
        return Add(detail::OwnerGuard(owner), std::move(handler));
    }
    /// Adds a handler with no owner, for code outside the scene (the app, tests).
    Subscription Subscribe(Handler handler) { return Add({}, std::move(handler)); }
    /// Removes one subscription; a stale or empty one does nothing.
    void Unsubscribe(Subscription s) {
        std::erase_if(_subscribers, [s](const Sub& e) { return e.id == s.id; });
    }
    /// Calls the subscribers present when the raise began, in subscription order, skipping
    /// those whose owner is gone by the time their turn comes.
    void Raise(Args... args) const {
        if (_subscribers.empty()) return;
        auto snapshot = _subscribers;
        bool dead = false;
        for (auto& s : snapshot) {
            if (!s.guard.Live()) {
                dead = true;
                continue;
            }
            s.handler(args...);
        }
        if (dead) Prune();
    }
    /// Subscribers whose owner still lives.
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& s : _subscribers) n += s.guard.Live();
        return n;
    }
    void Clear() { _subscribers.clear(); }

private:
    struct Sub {
        detail::OwnerGuard guard;
        std::uint64_t id;
        Handler handler;
    };
    Subscription Add(detail::OwnerGuard guard, Handler handler) {
        Prune();
        Subscription s{detail::NextSubscriptionId()};
        _subscribers.push_back({std::move(guard), s.id, std::move(handler)});
        return s;
    }
    void Prune() const {
        std::erase_if(_subscribers, [](const Sub& s) { return !s.guard.Live(); });
    }
    mutable std::vector<Sub> _subscribers;
};

/// Type-erased face of a WiredEvent, for the level-data loader.
class WiredEventBase {
public:
    /// A data listener receives the event's arguments as std::any, one per argument.
    using ErasedCall = std::function<void(const std::any* args)>;

    virtual ~WiredEventBase() = default;
    /// The decayed types of the arguments every listener receives.
    virtual const std::vector<std::type_index>& ArgTypes() const = 0;
    /// Attaches a listener whose target is `target`; skipped once the target is destroyed.
    /// Without a target it is always called.
    virtual Subscription AddErasedListener(Ref<Object> target, ErasedCall call) = 0;
    /// Removes one listener; a stale or empty one does nothing.
    virtual void RemoveListener(Subscription s) = 0;
    virtual void RemoveAllListeners() = 0;
    /// Listeners whose owner or target still lives.
    virtual std::size_t ListenerCount() const = 0;
};

template <class... Args>
class WiredEvent : public WiredEventBase {
public:
    using Handler = std::function<void(Args...)>;

    const std::vector<std::type_index>& ArgTypes() const override {
        static const std::vector<std::type_index> types{typeid(std::decay_t<Args>)...};
        return types;
    }

    /// Attaches a run-time listener that lives as long as `owner` (usually `this`).
    Subscription AddListener(const Object* owner, Handler handler) {
        TETHER_ASSERT(owner != nullptr, "an owned listener needs its owner");
        return Add(detail::OwnerGuard(owner), nullptr, std::move(handler));
    }
    /// Attaches a run-time listener with no owner, for code outside the scene.
    Subscription AddListener(Handler handler) { return Add({}, nullptr, std::move(handler)); }

    Subscription AddErasedListener(Ref<Object> target, ErasedCall call) override {
        detail::OwnerGuard guard;
        guard.guarded = target.WasSet();
        guard.owner = target;
        return Add(std::move(guard), std::move(call), nullptr);
    }
    void RemoveListener(Subscription s) override {
        std::erase_if(_listeners, [s](const Listener& l) { return l.id == s.id; });
    }
    void RemoveAllListeners() override { _listeners.clear(); }
    std::size_t ListenerCount() const override {
        std::size_t n = 0;
        for (auto& l : _listeners) n += l.guard.Live();
        return n;
    }

    /// Calls every live listener once, in attachment order.
    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        auto snapshot = _listeners;
        std::array<std::any, sizeof...(Args)> erasedArgs;
        bool packed = false;
        bool dead = false;
        for (auto& l : snapshot) {
            if (!l.guard.Live()) {
                dead = true;
                continue;
            }
            if (l.erased) {
                if (!packed) {
                    erasedArgs = {std::any(std::decay_t<Args>(args))...};
                    packed = true;
                }
                l.erased(erasedArgs.data());
            } else {
                l.typed(args...);
            }
        }
        if (dead) Prune();
    }

private:
    struct Listener {
        detail::OwnerGuard guard;
        std::uint64_t id;
        ErasedCall erased;  // a level-data listener, or
        Handler typed;      // a run-time one
    };
    Subscription Add(detail::OwnerGuard guard, ErasedCall erased, Handler typed) {
        Prune();
        Subscription s{detail::NextSubscriptionId()};
        _listeners.push_back({std::move(guard), s.id, std::move(erased), std::move(typed)});
        return s;
    }
    void Prune() const {
        std::erase_if(_listeners, [](const Listener& l) { return !l.guard.Live(); });
    }
    mutable std::vector<Listener> _listeners;
};

using GoEvent = WiredEvent<GameObject*>;
using DoubleGoEvent = WiredEvent<GameObject*, GameObject*>;
using ExplosionEvent = WiredEvent<const std::vector<GameObject*>&, float>;
using TransformEvent = WiredEvent<Transform*>;
using Vector3Event = WiredEvent<Vec3>;

}  // namespace tether
