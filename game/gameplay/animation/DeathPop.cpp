// The swell eases out, so the pop reads as a burst rather than a slow growth.
#include "game/gameplay/animation/DeathPop.h"

#include "engine/core/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace tether::game {

TETHER_COMPONENT(DeathPop, Component) {
    TETHER_FIELD(_duration);
    TETHER_FIELD(_peakScale);
    TETHER_FIELD(_delay);
    TETHER_OP(Pop);
}

void DeathPop::Pop() {
    // The flag stays set once the pop begins, because the routine ends by destroying the object.
    if (_popping || !gameObject().activeInHierarchy()) return;
    _popping = true;
    StartRoutine(Co_Pop());
}

Routine DeathPop::Co_Pop() {
    if (_delay > 0.0f) co_await WaitSeconds{_delay};
    // Read after the delay, so a scale changed during the wait becomes the base of the swell.
    const Vec3 start = transform().localScale();
    // A _duration of zero skips the loop, so nothing divides by it and the object vanishes without
    // swelling.
    for (float t = 0.0f; t < _duration; t += time().deltaTime) {
        // Halfway through, k is 1 - 0.5 * 0.5 = 0.75, so a _peakScale of 1.4 gives 1.3 times the
        // starting size.
        const float k = 1.0f - (1.0f - t / _duration) * (1.0f - t / _duration);
        transform().SetLocalScale(start * (1.0f + (_peakScale - 1.0f) * k));
        co_await WaitFrame{};
    }
    scene().Destroy(gameObject());
}

}  // namespace tether::game
