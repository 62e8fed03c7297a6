// Holder bookkeeping of the invincibility lock.
#include "game/gameplay/creatures/Lock.h"

namespace tether::game {

void Lock::Retain(const void* item) {
    if (_retained.empty()) OnBecomeInvincible.Raise(*this, Args{});
    _retained.insert(item);
}

void Lock::Release(const void* item) {
    _retained.erase(item);
    // Also raised for a release on a lock that was already free: listeners use it to resync.
    if (_retained.empty()) OnBecomeVulnerable.Raise(*this, Args{});
}

}  // namespace tether::game
