// One bounce iteration: the height offset over progress 0..1, and how long it takes.
#pragma once

#include "engine/core/Binding.h"
#include "engine/math/AnimationCurve.h"

namespace tether::game {

struct CurveAnimationData {
    /// Height offset as a function of progress 0..1.
    const AnimationCurve& Curve() const { return _curve; }
    /// Length of one iteration (s); must be positive.
    float AnimationTime() const { return _animationTime; }

    AnimationCurve _curve;
    float _animationTime = 1.0f;

    TETHER_BINDING(CurveAnimationData);
};

}  // namespace tether::game
