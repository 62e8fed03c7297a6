// The level root: its end, and the watch on the player's death from the action phase on.
#include "game/core/Level.h"

#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"
#include "game/core/GameManager.h"
#include "game/gameplay/creatures/HealthComponent.h"
#include "game/gameplay/player/Player.h"

namespace tether::game {

TETHER_COMPONENT(Level, Component) {
    TETHER_FIELD(_parTime);
    TETHER_OP(FinishLevel);
}

void Level::Start() {
    if (GameManager* gm = GameManager::Instance())
        gm->OnStartActionPhase.Subscribe(this, [this] { OnActionPhase(); });
}

void Level::OnActionPhase() {
    // The health watched is the one on the player's own object.
    Player* player = Player::Instance();
    HealthComponent* health = player ? player->GetComponent<HealthComponent>() : nullptr;
    if (!health || _playerHealth.Get() == health) return;
    // A new player's health replaces the old one's watch, which may still live.
    if (HealthComponent* previous = _playerHealth.Get()) previous->OnDie.RemoveListener(_deathWatch);
    _playerHealth = Ref<HealthComponent>(health);
    _deathWatch = health->OnDie.AddListener(this, [this] { FinishLevel(false); });
}

void Level::FinishLevel(bool success) {
    if (GameManager* gm = GameManager::Instance()) gm->OnLevelFinished(success);
}

}  // namespace tether::game
