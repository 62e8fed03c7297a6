// Reading sound files under content/sounds/: a YAML recipe (rendered here, once) or a plain
// WAV or OGG file (decoded to the engine's format). A damaged file is refused with
// "file:line:column: what was expected", like every other piece of level data.
#pragma once

#include "engine/audio/Sound.h"
#include "engine/audio/SoundSynth.h"
#include "engine/data/DataError.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tether {

/// A recipe and the play settings written beside it.
struct SoundDescription {
    SoundRecipe recipe;
    float volume = 1.0f;
    float pitchVariation = 0.0f;
    int maxCopies = 4;
    bool loop = false;
};

/// Reads a YAML recipe; nothing (with every error found) when the text does not describe one.
std::optional<SoundDescription> ReadSoundRecipe(std::string_view text, const std::string& path,
                                                data::DataErrors& errors);

/// Reads and prepares any sound file by its extension (.yaml/.yml, .wav, .ogg): recipes are
/// rendered (or, without `renderRecipes`, only measured), recordings decoded to mono at
/// kSoundRate. Null (with errors) when refused.
std::shared_ptr<Sound> LoadSoundFile(std::string_view bytes, const std::string& path,
                                     data::DataErrors& errors, bool renderRecipes = true);

/// Checks a sound file without rendering it (what --validate runs).
void CheckSoundFile(std::string_view bytes, const std::string& path, data::DataErrors& errors);

}  // namespace tether
