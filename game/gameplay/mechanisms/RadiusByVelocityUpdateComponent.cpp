// The plain radius driver: everything it does is shared with the limiter.
#include "game/gameplay/mechanisms/RadiusByVelocityUpdateComponent.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(RadiusByVelocityUpdateComponent, RadiusByVelocityBase)

void RadiusByVelocityUpdateComponent::Reflect(TypeBuilder<RadiusByVelocityUpdateComponent>&) {}

}  // namespace tether::game
