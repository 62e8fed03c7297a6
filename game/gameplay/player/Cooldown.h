// A small timer kept inside its owner: ready once the scaled game time passes its end.
#pragma once

#include "engine/core/Reflect.h"

namespace tether::game {

struct Cooldown {
    /// Cooldown length (s).
    float _value = 0.0f;
    /// Scaled game time (s) at which the cooldown is over; 0 is ready from the start.
    double _timesUp = 0.0;

    /// `now` is the scaled game time in seconds since the game started.
    bool IsReady(double now) const { return _timesUp <= now; }
    /// Seconds left, never negative.
    double TimeLeft(double now) const { return _timesUp - now > 0.0 ? _timesUp - now : 0.0; }
    /// Starts the cooldown at `now`.
    void Reset(double now) { _timesUp = now + _value; }
    /// Makes the cooldown ready at once.
    void Prepare() { _timesUp = 0.0; }

    TETHER_BINDING(Cooldown) { TETHER_FIELD(_value); }
};

}  // namespace tether::game
