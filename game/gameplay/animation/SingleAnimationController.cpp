#include "game/gameplay/animation/SingleAnimationController.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_COMPONENT(SingleAnimationController, Component) {
    TETHER_FIELD(_animation);
    TETHER_OP(Start);
    TETHER_OP(Stop);
}

void SingleAnimationController::Start() {
    if (LegacyAnimation* a = _animation.Get()) {
        // A state that was never played does not advance by its speed alone.
        if (!a->IsPlaying(JumpingState)) a->Play(JumpingState);
        a->SetTime(JumpingState, 0.0f);
        a->SetSpeed(JumpingState, 1.0f);
    }
}

void SingleAnimationController::Stop() {
    if (LegacyAnimation* a = _animation.Get()) {
        a->SetTime(JumpingState, 0.0f);
        a->SetSpeed(JumpingState, 0.0f);
    }
}

}  // namespace tether::game
