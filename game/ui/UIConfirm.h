// A question card over a screen: Ask shows it, Confirm hides it and raises `_onConfirmed`,
// Cancel only hides it. The card goes when its screen does, unanswered.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace tether::game {

class UIConfirm : public Component {
public:
    TETHER_BINDING(UIConfirm);

    void Ask();
    void Confirm();
    void Cancel();
    bool IsAsking() const {
        const GameObject* card = _card.Get();
        return card && card->activeSelf();
    }

    Ref<GameObject> _card;
    WiredEvent<> _onConfirmed;

protected:
    void Start() override;
    void OnDisable() override;
};

}  // namespace tether::game
