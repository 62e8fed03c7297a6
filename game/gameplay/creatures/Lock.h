// A reference-counting invincibility switch: held while at least one holder holds it.
// The dash, the grace after a hit and the bosses each hold it for their own reasons.
#pragma once

#include "engine/core/Event.h"

#include <set>

namespace tether::game {

class Lock {
public:
    /// Empty record passed with the lock's events.
    struct Args {};
    using Handler = std::function<void(Lock&, const Args&)>;

    /// Adds a holder; the first holder of a free lock raises OnBecomeInvincible before it is
    /// added, so a handler still sees the lock free.
    void Retain(const void* item);
    /// Removes a holder; every release that leaves the lock free raises OnBecomeVulnerable.
    void Release(const void* item);
    /// True while any holder remains.
    bool IsLocked() const { return !_retained.empty(); }
    std::size_t HolderCount() const { return _retained.size(); }

    Event<Lock&, const Args&> OnBecomeInvincible;
    Event<Lock&, const Args&> OnBecomeVulnerable;

private:
    std::set<const void*> _retained;
};

}  // namespace tether::game
