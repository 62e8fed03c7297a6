// Plays one haptic of a chosen kind when level data calls it (silent while haptics are off).
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "game/core/HapticKind.h"

namespace tether::game {

class PlayHapticComponent : public Component {
public:
    void PlayHaptic();

    TETHER_BINDING(PlayHapticComponent);

    HapticKind _type = HapticKind::Selection;
};

}  // namespace tether::game
