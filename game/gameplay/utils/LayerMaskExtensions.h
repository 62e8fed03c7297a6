// Turns a mask that level data uses to name one layer back into that layer's number.
#pragma once

#include "engine/core/Project.h"

namespace tether::game::LayerMaskExtensions {

/// The number of the mask's highest set bit; 31 for the empty mask and for any mask with
/// bit 31 set.
int ToLayer(LayerMask mask);

}  // namespace tether::game::LayerMaskExtensions
