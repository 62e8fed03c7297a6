// The card's two ways out, and the back command that opens and closes it.
#include "game/ui/UIPauseMenu.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/InputSystem.h"
#include "game/core/GameManager.h"

namespace tether::game {

TETHER_COMPONENT(UIPauseMenu, Component) {
    TETHER_FIELD(_pause);
    TETHER_FIELD(_card);
    TETHER_FIELD(_button);
    TETHER_OP(Open);
    TETHER_OP(Resume);
    TETHER_OP(Restart);
}

void UIPauseMenu::Start() {
    ShowCard(false);
}

void UIPauseMenu::ShowCard(bool open) {
    _isOpen = open;
    if (GameObject* card = _card.Get()) card->SetActive(open);
    if (GameObject* button = _button.Get()) button->SetActive(!open);
}

void UIPauseMenu::Open() {
    if (_isOpen) return;
    ShowCard(true);
    if (PauseComponent* pause = _pause.Get()) pause->Pause();
}

void UIPauseMenu::Resume() {
    if (!_isOpen) return;
    ShowCard(false);
    if (PauseComponent* pause = _pause.Get()) pause->Resume();
}

void UIPauseMenu::Restart() {
    if (!_isOpen) return;
    ShowCard(false);
    if (PauseComponent* pause = _pause.Get()) pause->Restore();
    // The lose card's retry: the level replaced, the start screen over it, nothing recorded.
    if (GameManager* gm = GameManager::Instance()) gm->Init();
}

void UIPauseMenu::Update() {
    const InputSystem* input = InputSystem::Of(engine());
    if (!input) return;
    if (input->BackPressed())
        _isOpen ? Resume() : Open();
    else if (input->FocusLost())
        Open();  // a player who looks away comes back to the card, never to a fight on
}

void UIPauseMenu::OnDisable() {
    // The action phase ended under the card (a level torn down): time runs again.
    if (!_isOpen) return;
    ShowCard(false);
    if (PauseComponent* pause = _pause.Get()) pause->Restore();
}

}  // namespace tether::game
