/*
 * Interpolates from the position held when the routine first runs, overwriting the transform each
 * frame.
 */
#include "game/gameplay/mechanisms/LinearMove.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tether::game {

// `duration` and `handle` are references used across frames, so both must outlive the routine.
Routine Co_LinearMove(Component& owner, Vec3 destination, const float& duration,
                      RoutineHandle& handle, WiredEvent<>* onDone) {
    Transform& t = owner.transform();
    const Vec3 start = t.position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        t.SetPosition(math::Lerp(start, destination, math::Clamp01(elapsed / duration)));
        elapsed += owner.time().deltaTime;
        co_await WaitFrame{};
    }
    // Lands exactly on the end, which the loop stops short of; a zero duration comes straight
    // here.
    t.SetPosition(destination);
    handle = {};
    if (onDone) onDone->Invoke();
}

}  // namespace tether::game
