// The radius driver that also bounds it; its spheres show a designer the blast's reach.
#include "game/gameplay/mechanisms/RadiusByVelocityLimiterComponent.h"

#include "engine/core/Reflect.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace tether::game {

TETHER_REGISTER_COMPONENT(RadiusByVelocityLimiterComponent, RadiusByVelocityBase)

void RadiusByVelocityLimiterComponent::Update() {
    DebugDraw& draw = engine().debugDraw();
    if (!draw.enabled()) return;
    const Vec3 at = transform().position();
    draw.DrawWireSphere(at, _minRadius, Color{0, 0, 0, 1});
    draw.DrawWireSphere(at, _maxRadius, Color{1, 0, 0, 1});
}

}  // namespace tether::game
