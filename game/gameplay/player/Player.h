// The player character's identity: the class-wide way to find it, its death animation, and
// the pin that holds it at its start until the action phase.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/core/GameManager.h"
#include "game/gameplay/creatures/HealthComponent.h"

namespace tether::game {

class Player : public Component, public SingleInstance<Player> {
public:
    static constexpr const char* IsDead = "isDead";

    /// The player created last, or null once it is gone.

    /// Plays the death animation; also called by the health's death.
    void OnDie();

    HealthComponent* Health() const { return _health.Get(); }

    TETHER_BINDING(Player);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<Animator> _animator;
    Ref<HealthComponent> _health;
    Vec3 _initialPosition{0.0f};
    bool _isGameStarted = false;
};

}  // namespace tether::game
