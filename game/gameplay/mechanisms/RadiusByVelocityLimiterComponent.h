// Drives a blast radius from a body's speed and tells others its bounds; draws them as wire
// spheres when debug drawing is on.
#pragma once

#include "game/gameplay/mechanisms/IRadiusLimiter.h"
#include "game/gameplay/mechanisms/RadiusByVelocityBase.h"

namespace tether::game {

class RadiusByVelocityLimiterComponent : public RadiusByVelocityBase, public IRadiusLimiter {
public:
    float MinRadius() const override { return _minRadius; }
    float MaxRadius() const override { return _maxRadius; }

protected:
    void Update() override;
};

}  // namespace tether::game
