// The pause card of the action phase: its button, the back command (Escape, a gamepad's start
// button) or the page losing focus eases the game's time to a standstill and shows Resume and
// Restart level; a restart replays the level as a retry, leaving progress, coins and the
// analytics record as they were.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/PauseComponent.h"

namespace tether::game {

class UIPauseMenu : public Component {
public:
    TETHER_BINDING(UIPauseMenu);

    /// Eases time to 0 and shows the card; nothing while it shows.
    void Open();
    /// Hides the card and eases time back.
    void Resume();
    /// Hides the card, gives time back at once and starts the level again from its start.
    void Restart();
    bool IsOpen() const { return _isOpen; }

    Ref<PauseComponent> _pause;
    Ref<GameObject> _card;    // Resume and Restart level
    Ref<GameObject> _button;  // the pause button, hidden while the card shows

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowCard(bool open);

    bool _isOpen = false;
};

}  // namespace tether::game
