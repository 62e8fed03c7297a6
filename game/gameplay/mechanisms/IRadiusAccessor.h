// Something with a radius that other components may read and set (a blast's sphere).
#pragma once

namespace tether::game {

class IRadiusAccessor {
public:
    virtual ~IRadiusAccessor() = default;
    /// Current radius (world units).
    virtual float Radius() const = 0;
    virtual void SetRadius(float radius) = 0;
};

}  // namespace tether::game
