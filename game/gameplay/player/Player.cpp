// The player's start-up and the pin before the action phase.
#include "game/gameplay/player/Player.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"
#include "game/core/GameManager.h"

namespace tether::game {

TETHER_COMPONENT(Player, Component) {
    TETHER_OP(OnDie);
}

void Player::Awake() {
    SetInstance();
    _animator = gameObject().GetComponentInChildren<Animator>();
    _health = gameObject().GetComponentInChildren<HealthComponent>();
}

void Player::Start() {
    if (HealthComponent* h = _health.Get())
        h->OnDie.AddListener(this, [this] { OnDie(); });
    _initialPosition = transform().position();
    if (GameManager* gm = GameManager::Instance())
        gm->OnStartActionPhase.Subscribe(this, [this] { _isGameStarted = true; });
}

void Player::Update() {
    // Nothing moves the character before play begins.
    if (!_isGameStarted) transform().SetPosition(_initialPosition);
}

void Player::OnDie() {
    if (Animator* a = _animator.Get()) a->SetBool(IsDead, true);
}

}  // namespace tether::game
