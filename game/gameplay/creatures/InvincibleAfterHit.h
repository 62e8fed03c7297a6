// A short grace period after every accepted hit, during which the health refuses damage.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "game/gameplay/creatures/HealthComponent.h"

namespace tether::game {

class InvincibleAfterHit : public Component {
public:
    /// True while the grace period holds the health's lock.
    bool IsGraceRunning() const { return IsRoutineRunning(_routine); }

    TETHER_BINDING(InvincibleAfterHit);

    /// Length of the grace period after each accepted hit (s).
    float _invincibleTime = 0.1f;

protected:
    void Awake() override;

private:
    void OnDamage();
    Routine Co_MakeInvincible();

    Ref<HealthComponent> _health;
    RoutineHandle _routine;
};

}  // namespace tether::game
