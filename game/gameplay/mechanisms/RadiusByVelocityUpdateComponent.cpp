// The plain radius driver: everything it does is shared with the limiter.
#include "game/gameplay/mechanisms/RadiusByVelocityUpdateComponent.h"

#include "engine/core/Reflect.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(RadiusByVelocityUpdateComponent, RadiusByVelocityBase)

}  // namespace tether::game
