// The synthesizer. Everything is computed in floats from the recipe alone: noise comes from
// a small generator seeded by the recipe, never from the game's random numbers.
#include "engine/audio/SoundSynth.h"

#include "engine/audio/Sound.h"

#include <algorithm>
#include <cmath>

namespace tether {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// xorshift32: the recipe's own noise.
struct Noise {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float Wave(Waveform w, float phase, Noise& noise) {
    switch (w) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Waveform::Square:
            return phase < 0.5f ? 0.8f : -0.8f;  // a little under full scale: squares are loud
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
        case Waveform::Noise:
            return noise.Next();
    }
    return 0.0f;
}

// Level of the envelope at time t of a note of length `len`; the release ends the note.
float EnvelopeAt(const Envelope& e, float t, float len) {
    float level;
    if (e.attack > 0.0f && t < e.attack) {
        level = t / e.attack;
    } else if (e.decay > 0.0f && t < e.attack + e.decay) {
        level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    } else {
        level = e.sustain;
    }
    const float untilEnd = len - t;
    if (e.release > 0.0f && untilEnd < e.release) level *= std::max(0.0f, untilEnd / e.release);
    return level;
}

// One note of a voice, added into `out` from sample `first`.
void RenderNote(const Voice& v, float f0, float f1, float len, std::size_t first, Noise& noise,
                std::vector<float>& out) {
    const auto count = static_cast<std::size_t>(len * kSoundRate);
    const bool rest = f0 <= 0.0f;
    const float c0 = v.filter.cutoff;
    const float c1 = v.filter.cutoffEnd < 0.0f ? c0 : v.filter.cutoffEnd;
    float phase = 0.0f;
    float low1 = 0.0f, low2 = 0.0f;  // two one-pole stages: a gentle 12 dB slope
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSoundRate;
        const float k = len > 0.0f ? t / len : 0.0f;
        // Pitch slides exponentially, as the ear hears a steady glide.
        const float f = rest ? 0.0f : (f1 > 0.0f ? f0 * std::pow(f1 / f0, k) : f0);
        float s = rest ? 0.0f : Wave(v.waveform, phase, noise);
        if (v.noise > 0.0f && !rest) s = s * (1.0f - v.noise) + noise.Next() * v.noise;
        phase += f / kSoundRate;
        phase -= std::floor(phase);
        if (v.filter.type != FilterType::None) {
            const float cutoff = std::clamp(c0 + (c1 - c0) * k, 10.0f, 20000.0f);
            const float a = 1.0f - std::exp(-kTwoPi * cutoff / kSoundRate);
            low1 += a * (s - low1);
            low2 += a * (low1 - low2);
            s = v.filter.type == FilterType::LowPass ? low2 : s - low2;
        }
        out[first + i] += s * EnvelopeAt(v.envelope, t, len) * v.volume;
    }
}
}  // namespace

float Voice::Length() const {
    if (notes.empty()) return duration;
    float total = 0.0f;
    for (const Note& n : notes) total += n.duration;
    return total;
}

std::size_t RenderedLength(const SoundRecipe& recipe) {
    float length = 0.0f;
    for (const Voice& v : recipe.voices) length = std::max(length, v.start + v.Length());
    return static_cast<std::size_t>(std::ceil(length * kSoundRate));
}

std::vector<std::int16_t> RenderSound(const SoundRecipe& recipe) {
    std::vector<float> mix(RenderedLength(recipe), 0.0f);
    for (std::size_t vi = 0; vi < recipe.voices.size(); ++vi) {
        const Voice& v = recipe.voices[vi];
        // Each voice has its own noise stream, so adding a voice leaves the others alike.
        Noise noise{recipe.seed * 2654435761u + static_cast<std::uint32_t>(vi) * 40503u + 1u};
        if (noise.state == 0) noise.state = 1;
        auto at = static_cast<std::size_t>(v.start * kSoundRate);
        if (v.notes.empty()) {
            RenderNote(v, v.frequency, v.frequencyEnd, v.duration, at, noise, mix);
            continue;
        }
        for (const Note& n : v.notes) {
            RenderNote(v, n.frequency, -1.0f, n.duration, at, noise, mix);
            at += static_cast<std::size_t>(n.duration * kSoundRate);
        }
    }
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace tether
