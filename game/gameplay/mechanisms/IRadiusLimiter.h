// The bounds a radius moves between.
#pragma once

namespace tether::game {

class IRadiusLimiter {
public:
    virtual ~IRadiusLimiter() = default;
    /// Smallest radius (world units).
    virtual float MinRadius() const = 0;
    /// Largest radius (world units).
    virtual float MaxRadius() const = 0;
};

}  // namespace tether::game
