// Sits where the shooting animation's events arrive (the animator's object) and hands them
// to the shooter on this object or its nearest ancestor that has one.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/IRef.h"
#include "game/gameplay/creatures/IShoot.h"

namespace tether::game {

class ShooterDispatcher : public Component {
public:
    /// Clip event at the shot's release moment.
    void OnShoot();
    /// Clip event at the end of the shooting animation.
    void ShootComplete();

    /// The shooter found on creation; null when there is none.
    IShoot* Shooter() const { return _shooter.Get(); }

    TETHER_BINDING(ShooterDispatcher);

protected:
    void Awake() override;

private:
    IRef<IShoot> _shooter;
};

}  // namespace tether::game
