/*
 * Passes one on/off value to the listed bounces in a single loop; references that yield no
 * component are skipped.
 */
#include "game/gameplay/animation/MultiBounceController.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(MultiBounceController, Component) {
    TETHER_FIELD(_animations);
    TETHER_OP(SetActive);
}

void MultiBounceController::SetActive(bool value) {
    for (auto& bounce : _animations)
        if (BounceAnimationComponent* b = bounce.Get()) b->SetActive(value);
}

}  // namespace tether::game
