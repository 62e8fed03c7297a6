// What a surface looks like: a flat colour, lit by the scene's light, optionally glowing.
// Materials are small values, so a renderer can swap one at run time (a hit flash).
#pragma once

#include "engine/core/Binding.h"
#include "engine/math/Color.h"

namespace tether {

struct Material {
    /// Base colour; an alpha below 1 draws the surface see-through.
    Color color{1, 1, 1, 1};
    /// 0 is fully lit by the light, 1 ignores light and shadow (projectiles, markers).
    float emission = 0.0f;

    bool operator==(const Material&) const = default;
    TETHER_BINDING(Material);
};

}  // namespace tether
