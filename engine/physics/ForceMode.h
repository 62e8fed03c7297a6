// How a force or torque reaches a rigid body, and the per-axis freezes a body can carry.
#pragma once

#include "engine/core/Binding.h"

#include <cstdint>

namespace tether {

/// Force and Acceleration act over the next physics step; Impulse and VelocityChange change
/// the velocity at once. Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };
TETHER_ENUM(ForceMode, {"Force", 0}, {"Acceleration", 5}, {"Impulse", 1}, {"VelocityChange", 2})

/// Axes along which a body may not move or about which it may not turn (world axes).
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
// Level data names single freezes and the usual combinations; code may combine any.
TETHER_ENUM(RigidbodyConstraints, {"None", 0}, {"FreezePositionX", 2}, {"FreezePositionY", 4},
            {"FreezePositionZ", 8}, {"FreezeRotationX", 16}, {"FreezeRotationY", 32},
            {"FreezeRotationZ", 64}, {"FreezePosition", 14}, {"FreezeRotation", 112},
            {"FreezeAll", 126}, {"FreezeRotationAndPositionY", 116}, {"FreezeRotationXZ", 80},
            {"FreezeRotationXZAndPositionY", 84})

/// Whether a fast body is swept between steps or only tested where each step ends.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };
TETHER_ENUM(CollisionDetectionMode, {"Discrete", 0}, {"Continuous", 1})

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                             static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(b));
}
/// True when every axis of `flag` is frozen in `set`.
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (set & flag) == flag;
}

}  // namespace tether
