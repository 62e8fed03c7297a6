// A sound ready to play: mono 16-bit samples at the engine's rate, and how it is played
// (its own volume, how much its pitch varies between plays, how many copies may overlap).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tether {

/// Sample rate of every sound the engine holds (Hz).
inline constexpr int kSoundRate = 44100;

struct Sound {
    /// The content path it came from ("sounds/launch.yaml").
    std::string path;
    std::vector<std::int16_t> samples;
    /// Its length in samples. A recipe read for a run that plays nothing aloud (headless)
    /// is not rendered: it keeps only this, so it lasts as long as when heard.
    std::size_t length = 0;
    /// Loudness of every play, 0-1, before the source's and the master volume.
    float volume = 1.0f;
    /// Largest pitch change of one play, as a fraction (0.04: up to 4 % up or down).
    float pitchVariation = 0.0f;
    /// Copies of this sound that may sound at once; further plays are dropped.
    int maxCopies = 4;
    /// A music loop: played on the music channel, over and over.
    bool loop = false;

    /// Length at the natural pitch (s).
    double Duration() const {
        return static_cast<double>(std::max(length, samples.size())) / kSoundRate;
    }
};

}  // namespace tether
