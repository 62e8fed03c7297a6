// The shooter is looked up once; a shooter that is gone by the time an event comes hears
// nothing.
#include "game/gameplay/creatures/ShooterDispatcher.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tether::game {

TETHER_COMPONENT(ShooterDispatcher, Component) {
    TETHER_OP(OnShoot);
    TETHER_OP(ShootComplete);
}

void ShooterDispatcher::Awake() {
    IShoot* shooter = gameObject().GetComponentInParent<IShoot>();
    _shooter = IRef<IShoot>(dynamic_cast<Component*>(shooter));
    if (!shooter)
        Log::Warning("ShooterDispatcher on ", gameObject().Path(),
                     ": no shooter on this object or above it; its animation's shots go nowhere");
}

void ShooterDispatcher::OnShoot() {
    if (IShoot* shooter = _shooter.Get()) shooter->OnShoot();
}

void ShooterDispatcher::ShootComplete() {
    if (IShoot* shooter = _shooter.Get()) shooter->OnShootComplete();
}

}  // namespace tether::game
