// The sound file formats. Recipes are read strictly: every key is known, every number in its
// range, so a typo never turns into a silent or deafening sound.
#include "engine/audio/SoundFile.h"

#include "engine/audio/OggDecode.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/NearestName.h"
#include "engine/data/YamlRead.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace tether {

namespace {
using data::Diagnostics;
using data::MapEntry;
using data::Where;

// Bounds recipes only: envelope times, note lengths, a voice's start, duration and end. Several
// messages below spell out 30 in their text and must change along with it.
constexpr float kMaxSeconds = 30.0f;
constexpr std::size_t kMaxVoices = 16;
constexpr std::size_t kMaxNotes = 1024;

// Only the end of `s` is put in lower case, so "HIT.WAV" matches ".wav"; the suffix must itself be
// given in lower case.
bool EndsWith(const std::string& s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    std::string tail = s.substr(s.size() - suffix.size());
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == suffix;
}

// "C5", "F#4", "Bb3": the frequency of a note name, or nothing.
std::optional<float> NoteFrequency(const std::string& name) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Two characters are the least a note can have (letter and octave). The upper limit also keeps
    // the octave's digits too few to overflow the int below.
    if (name.size() < 2 || name.size() > 4) return std::nullopt;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    // An accidental with no octave after it ("C#", "Bb") ends here.
    if (i >= name.size()) return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
    }
    if (octave > 9) return std::nullopt;
    // MIDI numbering, where A4 is 5 * 12 + 9 = 69 and sounds at 440 Hz. "Bb3" is 4 * 12 + 10 = 58,
    // eleven semitones lower, about 233 Hz. Accidentals may cross the octave without special care:
    // "Cb4" has semitone -1 and gives 59, the same as "B3".
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Reads the keys of one map with a handler per known key; unknown keys are refused with the
// nearest known name.
class MapReader {
public:
    MapReader(const std::string* file, Diagnostics& diag) : _file(file), _diag(diag) {}

    using Handler = std::function<void(const MapEntry&)>;
    // Handlers run in the order of the entries, not of the table, so none may count on another
    // having run. True means that the node was a map, not that its values were good: handlers
    // report to the diagnostics, and callers compare the error count before and after.
    bool Read(const YAML::Node& node, const Where& where, std::string_view what,
              const std::vector<std::pair<std::string, Handler>>& handlers) {
        auto entries = data::ReadMap(node, _file, where, _diag, what);
        if (!entries) return false;
        std::vector<std::string> names;
        for (auto& [name, h] : handlers) names.push_back(name);
        for (const MapEntry& e : *entries) {
            auto it = std::find_if(handlers.begin(), handlers.end(),
                                   [&](const auto& h) { return h.first == e.key; });
            if (it == handlers.end()) {
                _diag.Error(e.keyWhere, "unknown key \"" + e.key + "\" of " + std::string(what) +
                                            data::DidYouMean(e.key, names));
                // Reading goes on after an unknown key, so one pass reports the other mistakes in
                // the map too.
                continue;
            }
            it->second(e);
        }
        return true;
    }

    /// A number within [lo, hi] into `out`.
    void Number(const MapEntry& e, float lo, float hi, float& out) {
        auto v = data::ParseNumber(e.value);
        if (!v || *v < lo || *v > hi) {
            // `out` keeps the value it had, so a caller can't tell a refused number from an absent
            // one by looking at it; only the error count shows the difference.
            _diag.Error(e.valueWhere, "expected \"" + e.key + "\" as a number from " + Text(lo) +
                                          " to " + Text(hi) + ", found " + data::KindName(e.value));
            return;
        }
        out = static_cast<float>(*v);
    }
    void Int(const MapEntry& e, int lo, int hi, int& out) {
        auto v = data::ParseNumber(e.value);
        // Whole is judged by value, not by spelling: 4.0 passes as 4 and 4.5 is refused. The range
        // is checked before the cast, so the cast can't overflow.
        if (!v || *v != std::floor(*v) || *v < lo || *v > hi) {
            _diag.Error(e.valueWhere, "expected \"" + e.key + "\" as a whole number from " +
                                          std::to_string(lo) + " to " + std::to_string(hi) +
                                          ", found " + data::KindName(e.value));
            return;
        }
        out = static_cast<int>(*v);
    }
    void Bool(const MapEntry& e, bool& out) {
        auto v = data::ParseBool(e.value);
        if (!v) {
            _diag.Error(e.valueWhere, "expected \"" + e.key + "\" as true or false, found " +
                                          data::KindName(e.value));
            return;
        }
        out = *v;
    }
    /// A frequency in Hz, or a note name ("C5", "F#4").
    std::optional<float> Pitch(const YAML::Node& node, const Where& where, bool allowRest) {
        if (node.IsScalar()) {
            // A scalar that reads as a number is not tried as a note name; when it is out of range
            // it falls through to the error below. Zero passes only where a rest makes sense, in a
            // list of notes.
            if (auto v = data::ParseNumber(node)) {
                if ((*v > 0.0 || (allowRest && *v == 0.0)) && *v <= 20000.0)
                    return static_cast<float>(*v);
            } else if (auto f = NoteFrequency(node.Scalar())) {
                return *f;
            }
        }
        _diag.Error(where, std::string("expected a frequency in Hz (above 0, at most 20000") +
                               (allowRest ? ", or 0 for a rest" : "") +
                               ") or a note name such as C5 or F#4, found " + data::KindName(node));
        return std::nullopt;
    }
    // Names match exactly, case included. They are collected during the search, so when nothing
    // matched the list is complete for the message and for the nearest-name hint.
    template <class E>
    void Enum(const MapEntry& e, const std::vector<std::pair<std::string, E>>& values, E& out) {
        std::vector<std::string> names;
        for (auto& [n, v] : values) {
            names.push_back(n);
            if (e.value.IsScalar() && e.value.Scalar() == n) {
                out = v;
                return;
            }
        }
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
        _diag.Error(
            e.valueWhere,
            "expected \"" + e.key + "\" as one of " + list + ", found " + data::KindName(e.value) +
                (e.value.IsScalar() ? data::DidYouMean(e.value.Scalar(), names) : std::string()));
    }

    const std::string* file() const { return _file; }
    Diagnostics& diag() { return _diag; }

private:
    // A limit as a message shows it. std::to_string writes six decimals: "0.500000" loses its
    // zeros and becomes "0.5", and "30.000000" becomes "30." and then "30". The decimal point
    // stops the trimming, so 20000 keeps its own zeros.
    static std::string Text(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const std::string* _file;
    Diagnostics& _diag;
};

// Each part is optional, and one that is left out keeps the value `env` came with.
void ReadEnvelope(MapReader& r, const MapEntry& at, Envelope& env) {
    r.Read(at.value, at.valueWhere, "an envelope",
           {{"attack", [&](const MapEntry& e) { r.Number(e, 0, kMaxSeconds, env.attack); }},
            {"decay", [&](const MapEntry& e) { r.Number(e, 0, kMaxSeconds, env.decay); }},
            {"sustain", [&](const MapEntry& e) { r.Number(e, 0, 1, env.sustain); }},
            {"release", [&](const MapEntry& e) { r.Number(e, 0, kMaxSeconds, env.release); }}});
}

void ReadFilter(MapReader& r, const MapEntry& at, SoundFilter& filter) {
    bool typed = false;
    r.Read(at.value, at.valueWhere, "a filter",
           {{"type",
             [&](const MapEntry& e) {
                 // Set before the value is checked, so a misspelt type gets the error from `Enum`
                 // and not a second one saying that the type is missing.
                 typed = true;
                 r.Enum<FilterType>(
                     e, {{"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass}},
                     filter.type);
             }},
            {"cutoff", [&](const MapEntry& e) { r.Number(e, 10, 20000, filter.cutoff); }},
            {"cutoffEnd", [&](const MapEntry& e) { r.Number(e, 10, 20000, filter.cutoffEnd); }}});
    // The type has no silent default: a filter with only a cutoff is refused. A node that is no
    // map is left to `Read`, since asking it for a key would only add noise.
    if (!typed && at.value.IsMap())
        r.diag().Error(at.valueWhere, "expected the filter's \"type\" (lowpass or highpass)");
}

// A list that is empty or too long is refused whole, before any item is read. A bad item is
// reported and skipped, which leaves `notes` shorter than written; that list is never played,
// because `ReadVoice` drops the voice once the error count has risen.
void ReadNotes(MapReader& r, const MapEntry& at, std::vector<Note>& notes) {
    if (!at.value.IsSequence() || at.value.size() == 0 || at.value.size() > kMaxNotes) {
        r.diag().Error(at.valueWhere,
                       "expected \"notes\" as a list of 1 to " + std::to_string(kMaxNotes) +
                           " [pitch, seconds] pairs, found " + data::KindName(at.value));
        return;
    }
    for (const auto& item : at.value) {
        const Where w = data::At(item, r.file(), at.valueWhere);
        if (!item.IsSequence() || item.size() != 2) {
            r.diag().Error(w, "expected a note as [pitch, seconds] (pitch 0 rests), found " +
                                  data::KindName(item));
            continue;
        }
        // Pitch and length are both read before either can drop the note, so a pair with two
        // mistakes gets two messages. Pitch 0 is allowed here as a rest.
        auto pitch = r.Pitch(item[0], data::At(item[0], r.file(), w), true);
        auto len = data::ParseNumber(item[1]);
        if (!len || *len <= 0.0 || *len > kMaxSeconds) {
            r.diag().Error(data::At(item[1], r.file(), w),
                           "expected the note's length in seconds, above 0 and at most 30, found " +
                               data::KindName(item[1]));
            continue;
        }
        if (pitch) notes.push_back({*pitch, static_cast<float>(*len)});
    }
}

// Reads one voice in two stages, its keys first and then what they must add up to. Nothing comes
// back if either stage reported an error, so a voice that is returned is complete.
std::optional<Voice> ReadVoice(MapReader& r, const YAML::Node& node, const Where& where) {
    Voice v;
    // Whether the keys were written at all; the fields of `v` have values from the start and can't
    // show it.
    bool hasWave = false, hasLength = false;
    // The diagnostics may already hold errors from earlier voices, so only growth past this count
    // belongs to this one.
    const std::size_t before = r.diag().count();
    r.Read(node, where, "a voice",
           {{"waveform",
             [&](const MapEntry& e) {
                 hasWave = true;
                 r.Enum<Waveform>(e,
                                  {{"sine", Waveform::Sine},
                                   {"triangle", Waveform::Triangle},
                                   {"square", Waveform::Square},
                                   {"saw", Waveform::Saw},
                                   {"noise", Waveform::Noise}},
                                  v.waveform);
             }},
            {"frequency",
             [&](const MapEntry& e) {
                 // A voice's own frequency can't be 0, unlike a note's: rests exist only in
                 // `notes`.
                 if (auto f = r.Pitch(e.value, e.valueWhere, false)) v.frequency = *f;
             }},
            {"frequencyEnd",
             [&](const MapEntry& e) {
                 if (auto f = r.Pitch(e.value, e.valueWhere, false)) v.frequencyEnd = *f;
             }},
            {"start", [&](const MapEntry& e) { r.Number(e, 0, kMaxSeconds, v.start); }},
            {"duration",
             [&](const MapEntry& e) {
                 hasLength = true;
                 r.Number(e, 0.001f, kMaxSeconds, v.duration);
             }},
            {"envelope", [&](const MapEntry& e) { ReadEnvelope(r, e, v.envelope); }},
            {"noise", [&](const MapEntry& e) { r.Number(e, 0, 1, v.noise); }},
            {"filter", [&](const MapEntry& e) { ReadFilter(r, e, v.filter); }},
            {"volume", [&](const MapEntry& e) { r.Number(e, 0, 1, v.volume); }},
            {"notes", [&](const MapEntry& e) {
                 // Notes give a voice its length as well, so either `duration` or `notes`
                 // satisfies the check below.
                 hasLength = true;
                 ReadNotes(r, e, v.notes);
             }}});
    // The checks for missing keys wait until the written ones read cleanly; otherwise one mistake
    // could bring follow-on messages about the same voice.
    if (r.diag().count() != before || !node.IsMap()) return std::nullopt;
    if (!hasWave)
        r.diag().Error(where,
                       "expected the voice's \"waveform\" (sine, triangle, square, saw or noise)");
    if (!hasLength)
        r.diag().Error(where, "expected the voice's \"duration\" (seconds) or its \"notes\"");
    // Start and length can each be in range and still end too late: a start of 28 s and a length
    // of 3 s make 31 s, which is refused. Ending at exactly 30 s passes.
    if (hasWave && hasLength && v.start + v.Length() > kMaxSeconds)
        r.diag().Error(where, "the voice ends after 30 seconds; sounds are shorter than that");
    if (r.diag().count() != before) return std::nullopt;
    return v;
}

// Mono 16-bit at kSoundRate from any SDL audio format, through SDL's converter.
std::optional<std::vector<std::int16_t>> ToEngineFormat(const Uint8* data, std::size_t bytes,
                                                        SDL_AudioFormat format, int channels,
                                                        int rate, std::string& why) {
    SDL_AudioCVT cvt;
    // Below 0 means that SDL has no conversion from this format. Otherwise `cvt.needed` tells
    // whether there is work to do; sound that is already mono, 16-bit and at the engine's rate
    // needs none.
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 1,
                          kSoundRate) < 0) {
        why = SDL_GetError();
        return std::nullopt;
    }
    // SDL converts in place, and the data may grow on the way, so the buffer must hold the input
    // times `len_mult`. Sizing it by the input alone would let the conversion write past its end.
    std::vector<Uint8> buffer(bytes * static_cast<std::size_t>(cvt.len_mult) + 16);
    std::copy(data, data + bytes, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        why = SDL_GetError();
        return std::nullopt;
    }
    // `len_cvt` is filled in by the conversion, so when that was skipped the input's own size
    // counts.
    const std::size_t out = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    // Two bytes make a sample, and an odd byte at the end is dropped: 101 bytes give 50 samples.
    std::vector<std::int16_t> samples(out / 2);
    std::memcpy(samples.data(), buffer.data(), samples.size() * 2);
    return samples;
}

// The caller makes sure that four bytes follow `at`. Each passes through unsigned char, as a plain
// char above 127 could turn negative and fill the upper bits. Bytes 16, 1, 0, 0 read as 16 + 256 =
// 272.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    const auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

// Walks the RIFF chunks before the decoder sees them: a size that reaches past the end of the
// file would otherwise make the decoder ask for a buffer as large as the size claims.
bool WavChunksFit(std::string_view bytes, std::string& why) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        why = "expected a WAV file, which starts with \"RIFF\" and \"WAVE\"";
        return false;
    }
    bool hasData = false;
    // Chunks start after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size. The
    // loop condition guarantees those eight bytes, so `left` can't wrap below zero; fewer than
    // eight bytes at the end of the file are ignored.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint64_t size = LittleEndian32(bytes, at + 4);
        const std::uint64_t left = bytes.size() - (at + 8);
        // The size is compared with what is left, not added to the position first. A chunk that
        // ends exactly at the end of the file passes.
        if (size > left) {
            why = "expected WAV chunks that fit in the file: \"" +
                  std::string(bytes.substr(at, 4)) + "\" at byte " + std::to_string(at) +
                  " claims " + std::to_string(size) + " bytes, and " + std::to_string(left) +
                  " follow";
            return false;
        }
        if (bytes.substr(at, 4) == "data") hasData = true;
        // A 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26. If the last chunk lacks
        // its padding byte, `at` lands one past the end and the loop simply stops.
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (!hasData) {
        why = "expected a \"data\" chunk in the WAV file";
        return false;
    }
    return true;
}

std::shared_ptr<Sound> DecodeWav(std::string_view bytes, const std::string& path,
                                 data::DataErrors& errors) {
    if (std::string why; !WavChunksFit(bytes, why)) {
        errors.push_back({path, 1, 1, why});
        return nullptr;
    }
    SDL_AudioSpec format;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands `rw` to SDL, which closes it whether or not the load succeeds, so neither path
    // closes it here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &buf, &len)) {
        errors.push_back(
            {path, 1, 1, std::string("expected a WAV file SDL can read: ") + SDL_GetError()});
        return nullptr;
    }
    std::string why;
    auto samples = ToEngineFormat(buf, len, format.format, format.channels, format.freq, why);
    // Freed before the result is looked at, so the failing path releases it too. `ToEngineFormat`
    // has copied what it needs by then.
    SDL_FreeWAV(buf);
    if (!samples) {
        errors.push_back({path, 1, 1, "cannot convert the WAV file's samples: " + why});
        return nullptr;
    }
    // A recording carries no settings of its own, so the defaults of Sound stand: full volume, no
    // pitch variation, four copies, no loop.
    auto sound = std::make_shared<Sound>();
    sound->samples = std::move(*samples);
    sound->length = sound->samples.size();
    return sound;
}

std::shared_ptr<Sound> DecodeOgg(std::string_view bytes, const std::string& path,
                                 data::DataErrors& errors) {
    std::string why;
    // The limits on length and decoder memory are applied in here, before the samples are
    // converted to the engine's rate.
    auto ogg = DecodeOggVorbis(bytes, why);
    if (!ogg) {
        errors.push_back({path, 1, 1, why});
        return nullptr;
    }
    // The decoder gives 16-bit samples in the machine's byte order, hence AUDIO_S16SYS; the size
    // is passed in bytes, two for each sample.
    auto samples = ToEngineFormat(reinterpret_cast<const Uint8*>(ogg->samples.data()),
                                  ogg->samples.size() * 2, AUDIO_S16SYS, ogg->channels, ogg->rate,
                                  why);
    if (!samples) {
        errors.push_back({path, 1, 1, "cannot convert the OGG file's samples: " + why});
        return nullptr;
    }
    auto sound = std::make_shared<Sound>();
    sound->samples = std::move(*samples);
    sound->length = sound->samples.size();
    return sound;
}

// Exists for its side effect: initializing it registers the check for "sounds" as the program
// starts, with no call needed from elsewhere. The value itself means nothing.
const bool kSoundCheck = [] {
    data::RegisterContentCheck(
        "sounds", [](const std::string& path, std::string_view text, const ProjectSettings&,
                     data::DataErrors& errors) { CheckSoundFile(text, path, errors); });
    return true;
}();
}  // namespace

std::optional<SoundDescription> ReadSoundRecipe(std::string_view text, const std::string& path,
                                                data::DataErrors& errors) {
    const std::string* file = data::InternFileName(path);
    Diagnostics diag(errors);
    // `errors` may come in with entries from other files, so success is judged by growth past this
    // count, not by the list being empty.
    const std::size_t before = errors.size();
    auto doc = data::ParseYaml(text, file, diag);
    if (!doc) return std::nullopt;
    MapReader r(file, diag);
    SoundDescription d;
    bool hasVoices = false;
    const Where top{file, 1, 1};
    r.Read(*doc, data::At(*doc, file, top), "a sound",
           {{"volume", [&](const MapEntry& e) { r.Number(e, 0, 1, d.volume); }},
            {"pitchVariation", [&](const MapEntry& e) { r.Number(e, 0, 0.5f, d.pitchVariation); }},
            {"maxCopies", [&](const MapEntry& e) { r.Int(e, 1, 32, d.maxCopies); }},
            {"loop", [&](const MapEntry& e) { r.Bool(e, d.loop); }},
            {"seed",
             [&](const MapEntry& e) {
                 // `Int` writes an int while the recipe's seed is unsigned, so the value goes
                 // through a local. The range has no negative numbers, so the cast keeps it as it
                 // is. A refused seed leaves 1 here, but the recipe is then refused as well.
                 int seed = 1;
                 r.Int(e, 0, 1000000, seed);
                 d.recipe.seed = static_cast<std::uint32_t>(seed);
             }},
            {"voices", [&](const MapEntry& e) {
                 hasVoices = true;
                 if (!e.value.IsSequence() || e.value.size() == 0 || e.value.size() > kMaxVoices) {
                     diag.Error(e.valueWhere, "expected \"voices\" as a list of 1 to " +
                                                  std::to_string(kMaxVoices) + " voices, found " +
                                                  data::KindName(e.value));
                     return;
                 }
                 // A voice that can't be read is left out and the others are still read, so the
                 // errors of all voices show up together. The shortened recipe never leaves this
                 // function.
                 for (const auto& item : e.value)
                     if (auto v = ReadVoice(r, item, data::At(item, file, e.valueWhere)))
                         d.recipe.voices.push_back(std::move(*v));
             }}});
    // Asked only when nothing else went wrong, so that a file with a misspelt "voices" key gets
    // the hint about the name and no second message.
    if (errors.size() == before && !hasVoices)
        diag.Error(data::At(*doc, file, top), "expected the sound's \"voices\": a list of voices");
    if (errors.size() != before) return std::nullopt;
    return d;
}

// The format is chosen by the file's extension alone. The result is null exactly when this call
// added an error, and errors already in the list don't matter.
std::shared_ptr<Sound> LoadSoundFile(std::string_view bytes, const std::string& path,
                                     data::DataErrors& errors, bool renderRecipes) {
    std::shared_ptr<Sound> sound;
    if (EndsWith(path, ".yaml") || EndsWith(path, ".yml")) {
        auto d = ReadSoundRecipe(bytes, path, errors);
        if (!d) return nullptr;
        sound = std::make_shared<Sound>();
        if (renderRecipes)
            sound->samples = RenderSound(d->recipe);
        // Set whether or not the recipe was rendered: without samples this is all that `Duration`
        // has to go by.
        sound->length = RenderedLength(d->recipe);
        sound->volume = d->volume;
        sound->pitchVariation = d->pitchVariation;
        sound->maxCopies = d->maxCopies;
        sound->loop = d->loop;
    } else if (EndsWith(path, ".wav")) {
        sound = DecodeWav(bytes, path, errors);
    } else if (EndsWith(path, ".ogg")) {
        sound = DecodeOgg(bytes, path, errors);
    } else {
        // `sound` stays null here and is returned that way.
        errors.push_back({path, 1, 1, "expected a sound: a .yaml recipe, a .wav or an .ogg file"});
    }
    // The one place where the path is set, for recipes and recordings alike; the decoders leave it
    // empty.
    if (sound) sound->path = path;
    return sound;
}

// Only the errors matter, and the loaded sound is thrown away. Recipes stop at reading, which
// finds their mistakes without the work of rendering.
void CheckSoundFile(std::string_view bytes, const std::string& path, data::DataErrors& errors) {
    if (EndsWith(path, ".yaml") || EndsWith(path, ".yml"))
        ReadSoundRecipe(bytes, path, errors);
    else
        LoadSoundFile(bytes, path, errors);  // recordings are checked by decoding them
}

}  // namespace tether
