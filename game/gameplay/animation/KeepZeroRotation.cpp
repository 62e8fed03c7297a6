/*
 * Writes the identity quaternion (w = 1, the rest 0) as the local rotation in each Update.
 */
#include "game/gameplay/animation/KeepZeroRotation.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(KeepZeroRotation, Component)

void KeepZeroRotation::Update() { transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f)); }

}  // namespace tether::game
