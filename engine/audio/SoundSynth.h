// Synthesis of a sound from its recipe: voices of a waveform (or noise) under an envelope,
// their pitch sliding or stepping through notes, through a low- or high-pass filter. The
// same recipe always renders the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace tether {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, LowPass, HighPass };

/// Attack, decay and release in seconds; sustain a level from 0 to 1.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.05f;
};

struct SoundFilter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;   ///< Hz at the start of each note
    float cutoffEnd = -1.0f;  ///< Hz at its end; below 0: the same as cutoff
};

/// One step of a melody: a frequency (0 rests) held for a duration (s).
struct Note {
    float frequency = 0.0f;
    float duration = 0.0f;
};

struct Voice {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;    ///< Hz at the start
    float frequencyEnd = -1.0f;  ///< Hz at the end (a slide); below 0: no slide
    float start = 0.0f;          ///< offset into the sound (s)
    float duration = 0.1f;       ///< length when there are no notes (s)
    Envelope envelope;
    float noise = 0.0f;  ///< share of white noise mixed into the tone, 0-1
    SoundFilter filter;
    float volume = 1.0f;
    /// When not empty, the voice plays these in turn, each under the envelope.
    std::vector<Note> notes;

    /// Length of the voice from its start (s).
    float Length() const;
};

struct SoundRecipe {
    std::vector<Voice> voices;
    /// Seeds the noise, so a recipe renders the same samples every time.
    std::uint32_t seed = 1;
};

/// Renders the recipe at kSoundRate: mono samples, clipped to the 16-bit range.
std::vector<std::int16_t> RenderSound(const SoundRecipe& recipe);
/// How many samples RenderSound gives for the recipe, without rendering them.
std::size_t RenderedLength(const SoundRecipe& recipe);

}  // namespace tether
