#include "game/gameplay/utils/PlayerObjectProvider.h"

#include "engine/core/Reflect.h"

#include "game/gameplay/player/Player.h"

namespace tether::game {

TETHER_COMPONENT(PlayerObjectProvider, Component) {
    TETHER_FIELD(_onPlayerInstantiated);
}

void PlayerObjectProvider::Start() { StartRoutine(Co_WaitForPlayer()); }

Routine PlayerObjectProvider::Co_WaitForPlayer() {
    while (!Player::Instance()) co_await WaitFrame{};
    co_await WaitFrame{};
    // The player may have gone in the frame waited for; then the wait starts over.
    while (!Player::Instance()) co_await WaitFrame{};
    _onPlayerInstantiated.Invoke(&Player::Instance()->transform());
}

}  // namespace tether::game
