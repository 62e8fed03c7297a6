// Base of the direction adjusters that level data lists on an impulse applier.
#pragma once

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "game/gameplay/player/IDirectionAdjuster.h"

namespace tether::game {

class AbstractDirectionAdjuster : public Component, public IDirectionAdjuster {
public:
    Vec3 Adjust(Vec3 direction) override = 0;
};

}  // namespace tether::game
