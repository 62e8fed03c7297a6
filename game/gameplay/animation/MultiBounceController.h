// Starts and stops several bounces together.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "game/gameplay/animation/BounceAnimationComponent.h"

#include <vector>

namespace tether::game {

class MultiBounceController : public Component {
public:
    /// SetActive on each listed bounce, in list order.
    void SetActive(bool value);

    TETHER_BINDING(MultiBounceController);

    std::vector<Ref<BounceAnimationComponent>> _animations;
};

}  // namespace tether::game
