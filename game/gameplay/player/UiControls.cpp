// Registers the controls for level data.
#include "game/gameplay/player/UiControls.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(UiControls, UIElement)

namespace {
Ref<UiControls> s_instance;
}  // namespace

UiControls* UiControls::Instance() {
    return s_instance.Get();
}

void UiControls::SetInstance() {
    s_instance = this;
}

void UiControls::Reflect(TypeBuilder<UiControls>& t) {
    t.Field("_joystickMove", &UiControls::_joystickMove);
}

}  // namespace tether::game
