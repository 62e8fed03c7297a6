// Drives a blast radius from a body's speed (see RadiusByVelocityBase).
#pragma once

#include "game/gameplay/mechanisms/RadiusByVelocityBase.h"

namespace tether::game {

class RadiusByVelocityUpdateComponent : public RadiusByVelocityBase {
public:
};

}  // namespace tether::game
