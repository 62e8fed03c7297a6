/*
 * Advances a 64-bit state by multiply and add, scrambling the old state into 32 output bits.
 * Values and ranges draw from that one sequence, so the order of calls affects every later result.
 */
#include "engine/core/Random.h"

namespace tether {

void Random::Seed(std::uint64_t seed) {
    _state = 0;
    // The increment must be odd for the state to run through its full period.
    _inc = (seed << 1u) | 1u;
    NextU32();
    _state += seed + 0x853c49e6748fea9bULL;
    NextU32();
}

std::uint32_t Random::NextU32() {
    std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0, instead of an invalid 32.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both ends of [0, 1].
    return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= min) return min;
    auto span = static_cast<std::uint32_t>(maxExclusive - min);
    return min + static_cast<int>(NextU32() % span);
}

}  // namespace tether
