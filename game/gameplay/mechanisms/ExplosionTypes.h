// Which explosion ApplyExplosionComponent performs: the physics engine's own, or a directed
// push with a tumbling torque.
#pragma once

#include "engine/core/Binding.h"

namespace tether::game {

enum class ExplosionTypes { Default = 0, Custom = 1 };

TETHER_ENUM(ExplosionTypes, {"Default", 0}, {"Custom", 1})

}  // namespace tether::game
