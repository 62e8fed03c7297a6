/*
 * Binds three values so that level data can set them, adding no behaviour.
 */
#include "game/gameplay/animation/BreathComponent.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(BreathComponent, Component) {
    TETHER_FIELD(_scaleIncrement);
    TETHER_FIELD(_interval);
    TETHER_FIELD(_isAlive);
}

}  // namespace tether::game
