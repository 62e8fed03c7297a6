// Shows a creature's health as a fraction on the slider beside it, and follows every hit.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/creatures/HealthComponent.h"

#include <string>

namespace tether::game {

class HealthBar : public Component {
public:
    TETHER_BINDING(HealthBar);

    /// The health shown, unless `_healthOwnerTag` names its owner.
    Ref<HealthComponent> _health;
    /// When set, the health of the first object carrying this tag is shown.
    std::string _healthOwnerTag;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Initialize();
    void ShowFraction();

    Ref<Slider> _slider;
    // The health listened to, kept so the listeners leave the same one they joined.
    Ref<HealthComponent> _listened;
    Subscription _onDamage;  // ended when the bar is disabled, so a re-enabled bar listens once
    Subscription _onInitialized;
};

}  // namespace tether::game
