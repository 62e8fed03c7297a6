// Plays or freezes the "Jumping" clip of a legacy animation player.
#pragma once

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/Binding.h"
#include "engine/core/Component.h"

namespace tether::game {

class SingleAnimationController : public Component {
public:
    static constexpr const char* JumpingState = "Jumping";

    /// Plays "Jumping" from its beginning; also runs once before the first frame.
    void Start() override;
    /// Freezes "Jumping" on its first frame.
    void Stop();

    TETHER_BINDING(SingleAnimationController);

    Ref<LegacyAnimation> _animation;
};

}  // namespace tether::game
