// Events. Event<Args...> is the code-level event: subscribers with an owner, raised on a
// snapshot. WiredEvent<Args...> holds listeners attached by level data (a target component
// and one of its operations) and by code at run time; a listener whose target is gone is
// skipped. Listeners run synchronously, in the order they were attached.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"

#include <any>
#include <array>
#include <functional>
#include <typeindex>
#include <vector>

namespace tether {

class GameObject;
class Transform;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler owned by `owner` (used to unsubscribe).
    void Subscribe(const void* owner, Handler handler) {
        _subscribers.push_back({owner, std::move(handler)});
    }
    /// Removes every handler of `owner`.
    void Unsubscribe(const void* owner) {
        std::erase_if(_subscribers, [owner](const Sub& s) { return s.owner == owner; });
    }
    /// Calls the subscribers present when the raise began, in subscription order.
    void Raise(Args... args) const {
        if (_subscribers.empty()) return;
        auto snapshot = _subscribers;
        for (auto& s : snapshot) s.handler(args...);
    }
    std::size_t Count() const { return _subscribers.size(); }
    void Clear() { _subscribers.clear(); }

private:
    struct Sub {
        const void* owner;
        Handler handler;
    };
    std::vector<Sub> _subscribers;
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
    void AddErasedListener(Ref<Object> target, ErasedCall call) {
        const bool guarded = target.WasSet();
        _listeners.push_back({std::move(target), guarded, nullptr, std::move(call), {}});
    }
    /// Removes every listener added by `owner` through AddListener.
    void RemoveListener(const void* owner) {
        std::erase_if(_listeners, [owner](const Listener& l) { return l.owner == owner; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

protected:
    struct Listener {
        Ref<Object> target;
        bool hasTarget;
        const void* owner;
        ErasedCall erased;
        std::any typed;  // std::function<void(Args...)> of the concrete event
    };
    std::vector<Listener> _listeners;
};

template <class... Args>
class WiredEvent : public WiredEventBase {
public:
    using Handler = std::function<void(Args...)>;

    const std::vector<std::type_index>& ArgTypes() const override {
        static const std::vector<std::type_index> types{typeid(std::decay_t<Args>)...};
        return types;
    }

    /// Attaches a run-time listener; `owner` removes it, `target` (if given) guards it.
    void AddListener(const void* owner, Handler handler, Ref<Object> target = nullptr) {
        _listeners.push_back({target, target.WasSet(), owner, nullptr, std::any(std::move(handler))});
    }

    /// Calls every listener once, in attachment order; listeners on destroyed targets are skipped.
    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        auto snapshot = _listeners;
        std::array<std::any, sizeof...(Args)> erasedArgs;
        bool packed = false;
        for (auto& l : snapshot) {
            if (l.hasTarget && !l.target) continue;
            if (l.erased) {
                if (!packed) {
                    erasedArgs = {std::any(std::decay_t<Args>(args))...};
                    packed = true;
                }
                l.erased(erasedArgs.data());
            } else if (auto* h = std::any_cast<Handler>(&l.typed)) {
                (*h)(args...);
            }
        }
    }
};

using GoEvent = WiredEvent<GameObject*>;
using DoubleGoEvent = WiredEvent<GameObject*, GameObject*>;
using ExplosionEvent = WiredEvent<const std::vector<GameObject*>&, float>;
using TransformEvent = WiredEvent<Transform*>;
using Vector3Event = WiredEvent<Vec3>;

}  // namespace tether
