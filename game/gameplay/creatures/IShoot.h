// A creature whose shooting is driven by its animation: the clip's release moment fires the
// shot, and its end says the shot is over. ShooterDispatcher relays the clip's events here.
#pragma once

namespace tether::game {

class IShoot {
public:
    virtual ~IShoot() = default;
    /// The shooting animation's release moment: one projectile leaves.
    virtual void OnShoot() = 0;
    /// The shooting animation has played out.
    virtual void OnShootComplete() = 0;
};

}  // namespace tether::game
