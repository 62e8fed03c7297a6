// Plays one haptic of a chosen kind when level data calls it (silent while haptics are off).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/core/HapticKind.h"

namespace tether::game {

class PlayHapticComponent : public Component {
public:
    void PlayHaptic();

    static void Reflect(TypeBuilder<PlayHapticComponent>& t);

    HapticKind _type = HapticKind::Selection;
};

}  // namespace tether::game
