// The one seeded generator of a run (PCG32), so a seed replays a run on every platform.
#pragma once

#include <cstdint>

namespace tether {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    /// A float in the closed range [min, max].
    float Range(float min, float max);
    /// An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// A float in [0, 1].
    float Value();

private:
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
};

}  // namespace tether
