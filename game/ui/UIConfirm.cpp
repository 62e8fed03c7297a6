// The card's show and its two answers.
#include "game/ui/UIConfirm.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(UIConfirm, Component) {
    TETHER_FIELD(_card);
    TETHER_FIELD(_onConfirmed);
    TETHER_OP(Ask);
    TETHER_OP(Confirm);
    TETHER_OP(Cancel);
}

void UIConfirm::Start() {
    Cancel();
}

void UIConfirm::Ask() {
    if (GameObject* card = _card.Get()) card->SetActive(true);
}

void UIConfirm::Confirm() {
    if (!IsAsking()) return;
    Cancel();
    _onConfirmed.Invoke();
}

void UIConfirm::Cancel() {
    if (GameObject* card = _card.Get()) card->SetActive(false);
}

void UIConfirm::OnDisable() {
    Cancel();
}

}  // namespace tether::game
