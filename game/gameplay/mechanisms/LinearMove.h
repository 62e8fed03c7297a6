// The straight, timed move shared by the gate and the flag.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/MathUtil.h"

namespace tether::game {

/// Moves `owner`'s transform in a straight line to `destination` over `duration` seconds of
/// game time (read each frame), a step a frame; then clears `handle` and raises `onDone`.
/// The handle is cleared before the event, so a listener that starts a new move is not
/// mistaken for this finished one.
Routine Co_LinearMove(Component& owner, Vec3 destination, const float& duration,
                      RoutineHandle& handle, WiredEvent<>* onDone);

}  // namespace tether::game
