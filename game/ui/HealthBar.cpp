// The bar is a fraction of the maximum, 1 at full health; the slider's own range limits what
// it shows.
#include "game/ui/HealthBar.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tether::game {

TETHER_COMPONENT(HealthBar, Component) {
    TETHER_FIELD(_health);
    TETHER_FIELD(_healthOwnerTag);
}

void HealthBar::Awake() {
    _slider = GetComponent<Slider>();
}

void HealthBar::OnEnable() {
    if (!_healthOwnerTag.empty()) {
        GameObject* owner = scene().FindWithTag(_healthOwnerTag);
        _health = owner ? owner->GetComponent<HealthComponent>() : nullptr;
    }
    HealthComponent* health = _health.Get();
    if (!health) return;
    _listened = health;
    if (health->IsInitialized())
        Initialize();
    else
        _onInitialized = health->OnInitialized.Subscribe(this, [this] { Initialize(); });
}

void HealthBar::Initialize() {
    HealthComponent* health = _listened.Get();
    if (!health) return;
    ShowFraction();
    _onDamage = health->OnDamage.AddListener(this, [this] { ShowFraction(); });
}

void HealthBar::ShowFraction() {
    const HealthComponent* health = _listened.Get();
    Slider* slider = _slider.Get();
    if (!health || !slider) return;
    // A health without hit points shows empty rather than a division by zero.
    const float fraction = health->MaxHealth() > 0 ? static_cast<float>(health->CurrentHealth()) /
                                                         static_cast<float>(health->MaxHealth())
                                                   : 0.0f;
    slider->SetValue(fraction);
}

void HealthBar::OnDisable() {
    if (HealthComponent* health = _listened.Get()) {
        health->OnDamage.RemoveListener(_onDamage);
        health->OnInitialized.Unsubscribe(_onInitialized);
    }
    _listened.Reset();
}

}  // namespace tether::game
