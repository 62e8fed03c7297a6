// Limiter and music ducking on the master bus.
#include "engine/audio/MasterBus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tether {

namespace {
constexpr float kFullScale = 32767.0f;
constexpr float kMakeUp = 1.0f / MasterBus::kChannelHeadroom;
// Time constants (s): the limiter lets go over about 80 ms, the music stays down 150 ms after
// the last loud sample and comes back over about 400 ms.
constexpr float kLimiterRelease = 0.08f;
constexpr float kDuckHold = 0.15f;
constexpr float kDuckRelease = 0.4f;

// The per-frame step of a one-pole follower that covers most of the way in `seconds`.
float Step(int rate, float seconds) {
    return 1.0f - std::exp(-1.0f / (std::max(1, rate) * seconds));
}
}  // namespace

MasterBus::MasterBus(int rate, int channels)
    : _channels(std::max(1, channels)),
      _release(Step(rate, kLimiterRelease)),
      _duckAttack(0.6f),
      _duckRelease(Step(rate, kDuckRelease)),
      _duckHoldFrames(static_cast<int>(rate * kDuckHold)) {}

void MasterBus::Process(std::int16_t* samples, std::size_t count) {
    const std::size_t step = static_cast<std::size_t>(_channels);
    bool loud = false;
    for (std::size_t f = 0; f + step <= count; f += step) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < step; ++c)
            peak = std::max(peak, std::abs(static_cast<float>(samples[f + c])));
        const float level = peak * kMakeUp / kFullScale;
        loud = loud || level > kDuckThreshold;
        // Down at once to what keeps this frame under the ceiling, back up slowly.
        const float needed = level > kCeiling ? kCeiling / level : 1.0f;
        _gain = std::min(needed, _gain + (1.0f - _gain) * _release);
        for (std::size_t c = 0; c < step; ++c) {
            const float out = static_cast<float>(samples[f + c]) * kMakeUp * _gain;
            samples[f + c] = static_cast<std::int16_t>(
                std::lround(std::clamp(out, -kCeiling * kFullScale, kCeiling * kFullScale)));
        }
    }
    const int frames = static_cast<int>(count / step);
    _duckHold = loud ? _duckHoldFrames : std::max(0, _duckHold - frames);
}

void MasterBus::DuckMusic(std::int16_t* samples, std::size_t count) {
    const std::size_t step = static_cast<std::size_t>(_channels);
    const bool ducked = _duckHold > 0;
    if (ducked) _musicGain += (kDuckedMusic - _musicGain) * _duckAttack;
    for (std::size_t f = 0; f + step <= count; f += step) {
        if (!ducked) _musicGain += (1.0f - _musicGain) * _duckRelease;
        for (std::size_t c = 0; c < step; ++c)
            samples[f + c] =
                static_cast<std::int16_t>(std::lround(static_cast<float>(samples[f + c]) * _musicGain));
    }
}

}  // namespace tether
