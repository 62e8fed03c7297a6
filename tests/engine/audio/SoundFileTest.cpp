// Sounds from their files: recipes render the same samples every time and sound as written;
// damaged files are refused with file:line:column; recordings decode to the engine's format.
#include "engine/audio/SoundFile.h"
#include "engine/audio/SoundSynth.h"
#include "engine/data/ContentSource.h"
#include "engine/data/ContentValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tether {
namespace {

// Feeds recipe text and recording bytes to LoadSoundFile and judges the result by measuring the
// samples or matching the error text. Good input goes through Load, which records unexpected
// errors but still returns, so tests assert the pointer before reading it. Peak and Frequency turn
// a stretch of samples into a loudness or a pitch, and Wav builds recordings in memory. The
// shipped sounds come from the directory named by TETHER_CONTENT or, if that is unset, from
// "content" under the working directory.
std::string ContentDir() {
    const char* dir = std::getenv("TETHER_CONTENT");
    return dir ? dir : "content";
}

// Covers from up to but not including to, cut to the samples there are. An empty stretch gives 0,
// so a check for silence means something only if samples exist there. Widening to int lets -32768
// count as 32768.
int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

// Upward zero crossings per second over a stretch of samples: the tone's frequency.
float Frequency(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    // The stretch must be non-empty and lie inside the samples, since nothing is clamped here;
    // callers check the size first. A tone that starts at zero gets no crossing for its first
    // sample.
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    // One crossing more or less shifts the result by kSoundRate / (to - from): 10 Hz over a tenth
    // of a second, 2 Hz over half a second. The tolerances in the tests must allow for that.
    return crossings * float(kSoundRate) / float(to - from);
}

std::shared_ptr<Sound> Load(const std::string& text, const std::string& path = "sounds/t.yaml") {
    data::DataErrors errors;
    auto sound = LoadSoundFile(text, path, errors);
    EXPECT_TRUE(errors.empty()) << data::FormatErrors(errors);
    return sound;
}

TEST(SoundFileTest, EveryShippedSoundRendersTheSameSamplesTwiceLastsAsLongUnrenderedAndIsShort) {
    data::DirectoryContent content(ContentDir());
    int recipes = 0;
    for (const std::string& path : content.List()) {
        if (!path.starts_with("sounds/")) continue;
        SCOPED_TRACE(path);
        auto bytes = content.Read(path);
        ASSERT_TRUE(bytes);
        data::DataErrors errors;
        auto first = LoadSoundFile(*bytes, path, errors);
        auto second = LoadSoundFile(*bytes, path, errors);
        ASSERT_TRUE(first && second) << data::FormatErrors(errors);
        EXPECT_EQ(first->samples, second->samples);
        EXPECT_GT(Peak(first->samples), 1000) << "silent";
        // Read for a run that is never heard: no samples, but the same length.
        auto measured = LoadSoundFile(*bytes, path, errors, false);
        ASSERT_TRUE(measured);
        if (path.ends_with(".yaml")) {
            EXPECT_TRUE(measured->samples.empty());
        }
        EXPECT_EQ(measured->Duration(), first->Duration());
        EXPECT_EQ(first->length, first->samples.size());
        if (!first->loop) {
            EXPECT_LE(first->Duration(), 1.0) << "effects stay under a second";
        }
        recipes += path.ends_with(".yaml");
    }
    EXPECT_GT(recipes, 0) << "no sounds found under " << ContentDir();
}

TEST(SoundFileTest, NoiseComesFromTheRecipesSeedAlone) {
    const std::string noise = "voices: [{waveform: noise, duration: 0.05}]\n";
    auto a = Load("seed: 3\n" + noise);
    auto b = Load("seed: 3\n" + noise);
    // Without a second seed, noise that ignored the seed would pass too.
    auto c = Load("seed: 4\n" + noise);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, c->samples);
}

TEST(SoundFileTest, ToneSlidesAndNotesSoundAsWritten) {
    // A slide from 200 to 800 Hz: low at the start, high at the end.
    auto slide = Load(R"(
voices:
  - { waveform: sine, frequency: 200, frequencyEnd: 800, duration: 1, envelope: { release: 0 } }
)");
    ASSERT_TRUE(slide);
    // The windows below index up to kSoundRate, so the size must hold before Frequency runs.
    ASSERT_EQ(slide->samples.size(), std::size_t(kSoundRate));
    // The pitch moves within the window, hence the wide tolerance. A straight climb goes from 200
    // to 260 Hz here and averages 230; one by equal ratios averages about 215. Both fit, so the
    // curve's shape is not pinned down.
    EXPECT_NEAR(Frequency(slide->samples, 0, kSoundRate / 10), 215.0f, 25.0f);
    EXPECT_NEAR(Frequency(slide->samples, kSoundRate * 9 / 10, kSoundRate), 760.0f, 60.0f);

    // Notes follow each other; a rest is silent; note names are tuned to A4 = 440 Hz.
    auto notes = Load(R"(
volume: 0.5
voices:
  - waveform: sine
    notes: [[A4, 0.5], [0, 0.25], [A5, 0.25]]
    envelope: { attack: 0, release: 0 }
)");
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->samples.size(), std::size_t(kSoundRate));
    EXPECT_NEAR(Frequency(notes->samples, 0, kSoundRate / 2), 440.0f, 5.0f);
    // Ten samples are left out at each end of the rest, so rounding of the note boundaries cannot
    // matter.
    EXPECT_EQ(Peak(notes->samples, kSoundRate / 2 + 10, kSoundRate * 3 / 4 - 10), 0);
    EXPECT_NEAR(Frequency(notes->samples, kSoundRate * 3 / 4, kSoundRate), 880.0f, 10.0f);
    EXPECT_FLOAT_EQ(notes->volume, 0.5f);

    // The envelope's release brings the voice down to nothing at its end; a voice's start
    // delays it.
    auto late = Load(
        "voices: [{waveform: triangle, frequency: 300, start: 0.1, duration: 0.1, envelope: "
        "{release: 0.05}}]\n");
    ASSERT_TRUE(late);
    EXPECT_EQ(Peak(late->samples, 0, kSoundRate / 10), 0);
    // The voice runs from 0.1 to 0.2 s and its release takes the last 0.05 s, so this window ends
    // at 0.15 s, just before the fade.
    EXPECT_GT(Peak(late->samples, kSoundRate / 10, kSoundRate * 3 / 20), 20000);
    EXPECT_LT(Peak(late->samples, late->samples.size() - 20), 800);
}

TEST(SoundFileTest, ALowPassFilterTakesTheHissOutOfNoise) {
    // The mean step between neighbouring samples: high frequencies make large steps, low ones
    // small. Loudness raises it as well, so the checks compare ratios with wide margins.
    auto roughness = [](const Sound& s) {
        double sum = 0;
        for (std::size_t i = 1; i < s.samples.size(); ++i)
            sum += std::abs(s.samples[i] - s.samples[i - 1]);
        return sum / double(s.samples.size());
    };
    auto raw = Load("voices: [{waveform: noise, duration: 0.2}]\n");
    auto low =
        Load("voices: [{waveform: noise, duration: 0.2, filter: {type: lowpass, cutoff: 400}}]\n");
    auto high = Load(
        "voices: [{waveform: noise, duration: 0.2, filter: {type: highpass, cutoff: 4000}}]\n");
    ASSERT_TRUE(raw && low && high);
    EXPECT_LT(roughness(*low), roughness(*raw) * 0.2);
    EXPECT_GT(roughness(*high), roughness(*low) * 3);
}

struct Damaged {
    const char* what;
    std::string text;
    std::string where;    // "line:column"
    std::string message;  // part of the message
};

TEST(SoundFileTest, DamagedRecipesAreRefusedWithFileLineAndColumn) {
    // Positions count from 1. A bad value is reported where the value starts, an unknown key at
    // the key, and a missing key at the start of the map that lacks it. In the thirty-second case
    // the duration of 20 is within its own range; it is 20 + 20 = 40 that goes too far.
    const Damaged cases[] = {
        {"misspelt key", "voices:\n  - waveform: sine\n    duration: 0.1\n    frequncy: 440\n",
         "4:5", "unknown key \"frequncy\" of a voice (did you mean \"frequency\"?)"},
        {"unknown waveform", "voices:\n  - { waveform: sinus, duration: 0.1 }\n", "2:17",
         "one of sine, triangle, square, saw, noise"},
        {"negative duration", "voices:\n  - { waveform: sine, duration: -1 }\n", "2:33",
         "\"duration\" as a number from 0.001 to 30"},
        {"too loud", "volume: 2\nvoices: [{ waveform: sine, duration: 0.1 }]\n", "1:9",
         "\"volume\" as a number from 0 to 1"},
        {"bad note name", "voices:\n  - waveform: sine\n    notes: [[C5, 0.1], [H5, 0.1]]\n",
         "3:25", "note name such as C5"},
        {"no voices", "volume: 0.5\n", "1:1", "expected the sound's \"voices\""},
        {"voice without waveform", "voices:\n  - { duration: 0.1 }\n", "2:5", "\"waveform\""},
        {"filter without type",
         "voices:\n  - waveform: noise\n    duration: 0.1\n    filter: { cutoff: 300 }\n", "4:13",
         "the filter's \"type\""},
        {"fractional copies", "maxCopies: 1.5\nvoices: [{ waveform: sine, duration: 0.1 }]\n",
         "1:12", "whole number from 1 to 32"},
        {"longer than thirty seconds", "voices:\n  - { waveform: sine, start: 20, duration: 20 }\n",
         "2:5", "ends after 30 seconds"},
        {"not YAML", "voices: [\n  { waveform: sine\n", "3:1", "not valid YAML"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        data::DataErrors errors;
        EXPECT_EQ(LoadSoundFile(c.text, "sounds/bad.yaml", errors), nullptr);
        ASSERT_FALSE(errors.empty());
        const std::string first = errors.front().ToString();
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The closing ": " keeps column 5 from matching 50.
        EXPECT_EQ(first.rfind("sounds/bad.yaml:" + c.where + ": ", 0), 0u) << first;
        EXPECT_NE(first.find(c.message), std::string::npos) << first;
    }
}

// A 16-bit PCM WAV file of `frames` frames of a square wave.
std::string Wav(int rate, int channels, int frames) {
    std::string pcm;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // The sign flips every 20 frames, starting negative, and the channels carry equal
            // values, interleaved frame by frame.
            std::int16_t v = (i / 20) % 2 ? 12000 : -12000;
            pcm.append(reinterpret_cast<const char*>(&v), 2);
        }
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36, plus the samples. Numbers are copied in the machine's byte order,
    // which must be little-endian to match WAV.
    return "RIFF" + u32(36 + std::uint32_t(pcm.size())) + "WAVEfmt " + u32(16) + u16(1) +
           u16(std::uint16_t(channels)) + u32(std::uint32_t(rate)) +
           u32(std::uint32_t(rate * channels * 2)) + u16(std::uint16_t(channels * 2)) + u16(16) +
           "data" + u32(std::uint32_t(pcm.size())) + pcm;
}

TEST(SoundFileTest, RecordingsDecodeToMonoAtTheEngineRateAndDamagedOnesAreRefused) {
    auto stereo = Load(Wav(22050, 2, 11025), "sounds/half_second.wav");
    ASSERT_TRUE(stereo);
    EXPECT_NEAR(stereo->Duration(), 0.5, 0.01);
    EXPECT_GT(Peak(stereo->samples), 8000);
    EXPECT_EQ(stereo->path, "sounds/half_second.wav");

    std::string huge = Wav(44100, 1, 10);  // its data chunk claims about 4 GB
    const std::uint32_t claim = 0xFFFFFFF0u;
    std::memcpy(huge.data() + 40, &claim, 4);
    const std::pair<std::string, std::string> damaged[] = {
        {"sounds/cut.wav", Wav(44100, 1, 100).substr(0, 30)},
        {"sounds/huge.wav", huge},
        {"sounds/cut_data.wav", Wav(44100, 1, 100).substr(0, 100)},
        {"sounds/noise.wav", "RIFF not really a wave"},
        {"sounds/text.ogg", "OggS but nothing after it"},
        {"sounds/tune.mp3", "ID3"},
    };
    for (const auto& [path, bytes] : damaged) {
        SCOPED_TRACE(path);
        data::DataErrors errors;
        EXPECT_EQ(LoadSoundFile(bytes, path, errors), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ToString().rfind(path + ":1:1: expected ", 0), 0u)
            << errors[0].ToString();
    }
}

// The pages of an Ogg stream, to rewrite a recording's length and repeat its audio.
struct OggPage {
    std::string bytes;
    std::int64_t Granule() const {
        std::int64_t g;
        std::memcpy(&g, bytes.data() + 6, 8);
        return g;
    }
    // Sets the page's granule position (the stream's length so far), its number and whether
    // it ends the stream, then its checksum.
    void Set(std::int64_t granule, std::uint32_t number, bool last) {
        std::memcpy(bytes.data() + 6, &granule, 8);
        std::memcpy(bytes.data() + 18, &number, 4);
        bytes[5] = static_cast<char>(last ? (bytes[5] | 4) : (bytes[5] & ~4));
        std::uint32_t crc = 0;
        std::memcpy(bytes.data() + 22, &crc, 4);
        for (unsigned char c : bytes) {
            crc ^= std::uint32_t{c} << 24;
            for (int k = 0; k < 8; ++k)
                crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        std::memcpy(bytes.data() + 22, &crc, 4);
    }
};

std::vector<OggPage> OggPages(const std::string& stream) {
    std::vector<OggPage> pages;
    for (std::size_t at = 0; at + 27 <= stream.size();) {
        const std::size_t segments = static_cast<unsigned char>(stream[at + 26]);
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            length += static_cast<unsigned char>(stream[at + 27 + i]);
        pages.push_back({stream.substr(at, length)});
        at += length;
    }
    return pages;
}

// Half a second of a 440 Hz tone, mono at 8 kHz (sox -n -r 8000 -c 1 tone.ogg synth 0.5 sine
// 440 gain -6): three pages, the last one all of its audio.
std::string ToneOgg() {
    std::ifstream in("tests/engine/audio/tone.ogg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tone's audio played `copies` times in one stream; its last page says the stream lasts
// `claimed` frames (the true length when negative).
std::string RepeatedTone(int copies, std::int64_t claimed = -1) {
    std::vector<OggPage> pages = OggPages(ToneOgg());
    OggPage audio = pages.back();
    const std::int64_t frames = audio.Granule();
    std::string stream = pages[0].bytes + pages[1].bytes;
    for (int i = 0; i < copies; ++i) {
        const bool last = i + 1 == copies;
        audio.Set(last && claimed >= 0 ? claimed : frames * (i + 1), std::uint32_t(2 + i), last);
        stream += audio.bytes;
    }
    return stream;
}

TEST(SoundFileTest, OggRecordingsDecodeAndOnesTooLongOrWithHugeHeadersAreRefusedUndecoded) {
    const std::string tone = ToneOgg();
    ASSERT_EQ(OggPages(tone).size(), 3u) << "tests/engine/audio/tone.ogg is missing or changed";
    auto sound = Load(tone, "sounds/tone.ogg");
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->Duration(), 0.5, 0.01);
    EXPECT_GT(Peak(sound->samples), 12000);
    EXPECT_NEAR(Frequency(sound->samples, 2000, 20000), 440.0f, 10.0f);
    auto twice = Load(RepeatedTone(2), "sounds/twice.ogg");
    ASSERT_TRUE(twice);
    EXPECT_NEAR(twice->Duration(), 1.0, 0.05);  // the second copy keeps its first block

    std::vector<OggPage> hour = OggPages(tone);
    hour.back().Set(8000 * 3600, 2, true);
    // The comment header (the second page's packet: 3, "vorbis", then the vendor's length)
    // says its vendor string is a gigabyte long.
    std::vector<OggPage> vendor = OggPages(tone);
    const std::uint32_t gigabyte = 1u << 30;
    std::memcpy(vendor[1].bytes.data() + 27 + static_cast<unsigned char>(vendor[1].bytes[26]) + 7,
                &gigabyte, 4);
    vendor[1].Set(0, 1, false);
    // Bytes of the setup header (codebooks) changed so the decoder gives up half way through
    // a table; the sanitizer build sees whether what it had built is freed.
    std::string setup = tone;
    using namespace std::string_view_literals;
    const std::pair<std::size_t, std::string_view> patches[] = {
        {1005, "\x7f\x6b\xa3\xac\xfd\x7f\x00\x00"sv},
        {1410, "\x23"sv},
        {2616, "\x82\x08\x51\x01\x82"sv}};
    for (const auto& [at, patch] : patches)
        setup.replace(at, patch.size(), patch);
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        // A few kilobytes whose last page says an hour: refused before decoding.
        {"says an hour", hour[0].bytes + hour[1].bytes + hour[2].bytes,
         "the recording says it lasts 3600 s (28800000 samples); a recording lasts at most 600 s"},
        {"says eleven minutes", RepeatedTone(1320),
         "the recording says it lasts 660 s (5280000 samples)"},
        // Says half a second but plays on for eleven minutes: stopped at the limit.
        {"a gigabyte of comments", vendor[0].bytes + vendor[1].bytes + vendor[2].bytes,
         "expected an OGG comment header that fits in its packet: the vendor string at byte 11 "
         "claims 1073741824 bytes"},
        {"a broken codebook", setup, "expected an Ogg Vorbis file; this one cannot be decoded"},
        {"headers and no audio", hour[0].bytes + hour[1].bytes,
         "expected an Ogg Vorbis file; this one cannot be decoded"},
        {"says less than it holds", RepeatedTone(1320, 4000),
         "the recording decodes to more than it may hold; a recording lasts at most 600 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::DataErrors errors;
        EXPECT_EQ(LoadSoundFile(c.bytes, "sounds/long.ogg", errors), nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].ToString().rfind("sounds/long.ogg:1:1: " + c.message, 0), 0u)
            << errors[0].ToString();
    }
}

TEST(SoundFileTest, ContentValidationChecksRecipesAndRecordingsUnderSounds) {
    data::MemoryContent content;
    content.Add("project.yaml", "layers: {0: Default}\ntags: [Untagged]\n");
    content.Add("sounds/good.yaml", "voices: [{waveform: sine, duration: 0.1}]\n");
    content.Add("sounds/good.wav", Wav(44100, 1, 441));
    content.Add("sounds/typo.yaml", "voices: [{waveform: sine, durration: 0.1}]\n");
    content.Add("sounds/broken.wav", "RIFF");
    content.Add("fonts/any.ttf", "not checked");
    std::vector<std::string> mine;
    for (const auto& e : data::ValidateContent(content))
        if (e.file.starts_with("sounds/") || e.file.starts_with("fonts/"))
            mine.push_back(e.ToString());
    // Exactly two also means that the good files and the font gave none, and that the misspelt key
    // is not reported again as a missing duration.
    ASSERT_EQ(mine.size(), 2u) << ::testing::PrintToString(mine);
    // The broken recording comes first although it was added after the typo, so the test relies on
    // the order of the reported errors, not the order of adding.
    EXPECT_EQ(mine[0].rfind("sounds/broken.wav:1:1:", 0), 0u) << mine[0];
    EXPECT_EQ(mine[1].rfind("sounds/typo.yaml:1:27: unknown key \"durration\"", 0), 0u) << mine[1];
}

}  // namespace
}  // namespace tether
