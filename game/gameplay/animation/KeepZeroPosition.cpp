/*
 * Writes a zero local position in Update, so an offset set afterwards lasts until the next Update.
 */
#include "game/gameplay/animation/KeepZeroPosition.h"

#include "engine/core/Reflect.h"

#include "engine/core/Transform.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(KeepZeroPosition, Component)

void KeepZeroPosition::Update() { transform().SetLocalPosition(Vec3(0.0f)); }

}  // namespace tether::game
