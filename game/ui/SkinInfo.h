// One character skin: colours for the character's parts, a small hat shape and the running
// coin total at which it unlocks.
#pragma once

#include "engine/core/Binding.h"
#include "engine/math/Color.h"

#include <string>

namespace tether::game {

enum class SkinHat { None = 0, Cap = 1, Cone = 2, Ball = 3, Box = 4 };
TETHER_ENUM(SkinHat, {"None", 0}, {"Cap", 1}, {"Cone", 2}, {"Ball", 3}, {"Box", 4})

struct SkinInfo {
    std::string _name;
    Color _bodyColor{0.184f, 0.608f, 1.0f, 1.0f};
    Color _eyeColor{1, 1, 1, 1};
    SkinHat _hat = SkinHat::None;
    Color _hatColor{1, 1, 1, 1};
    /// Coins earned in total (never spent) at which the skin unlocks.
    int _price = 0;

    TETHER_BINDING(SkinInfo);
};

}  // namespace tether::game
