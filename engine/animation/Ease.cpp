/*
 * Computes each curve in closed form from clamped progress, so the same inputs give the same value
 * and no state is kept. Out curves are the In curves mirrored through u = 1 - t.
 */
#include "engine/animation/Ease.h"

#include <cmath>
#include <numbers>

namespace tether {

float EaseValue(Ease ease, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump where they join.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
        case Ease::OutBack: {
            // The usual overshoot of about 10 % before settling.
            constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
            float u = t - 1.0f;
            // At t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425, about 1.088, already past
            // the end; u = 0 gives exactly 1.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    // Reached only for a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace tether
