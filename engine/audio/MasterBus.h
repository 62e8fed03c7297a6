// The last stage of the mix. Every channel is mixed at half its level, so that sounds which
// stack up stay below the mixer's own clipping; the bus gives the level back and a limiter
// holds every sample at or below its ceiling. Loud moments in the mix duck the music for a
// while, so a big hit is heard over it. Runs on the sound thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tether {

class MasterBus {
public:
    /// Share of full scale each channel is mixed at; the bus multiplies by its inverse.
    static constexpr float kChannelHeadroom = 0.5f;
    /// Loudest sample the bus lets out, as a share of full scale (-1 dBFS).
    static constexpr float kCeiling = 0.891f;
    /// A mix louder than this (share of full scale, after the level is given back) ducks the
    /// music (-6 dBFS: a strike or a boss hit, never the music alone).
    static constexpr float kDuckThreshold = 0.5f;
    /// The music's level while ducked (-6 dB).
    static constexpr float kDuckedMusic = 0.5f;

    /// `rate` in frames per second, `channels` samples per frame (interleaved).
    MasterBus(int rate, int channels);

    /// The mixed block, in place: level given back, limited to the ceiling; it also feeds
    /// the ducking of the music's next block.
    void Process(std::int16_t* samples, std::size_t count);
    /// The music channel's block, in place, before it is mixed: scaled by the duck.
    void DuckMusic(std::int16_t* samples, std::size_t count);

    /// The limiter's gain now (1: nothing held back).
    float LimiterGain() const { return _gain; }
    /// The music's level now (1: not ducked).
    float MusicGain() const { return _musicGain; }

private:
    int _channels;
    float _release;       // per frame, the limiter's way back to 1
    float _duckAttack;    // per block, the music's way down
    float _duckRelease;   // per frame, the music's way back up
    int _duckHoldFrames;  // frames the music stays down after the last loud sample
    float _gain = 1.0f;
    float _musicGain = 1.0f;
    int _duckHold = 0;
};

}  // namespace tether
