/*
 * Registers the curve and the duration of one bounce iteration as bound fields.
 */
#include "game/gameplay/animation/CurveAnimationData.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_BIND(CurveAnimationData) {
    TETHER_FIELD(_curve);
    TETHER_FIELD(_animationTime);
}

}  // namespace tether::game
