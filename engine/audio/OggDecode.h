// Decoding Ogg Vorbis recordings within bounds that no damaged or hostile file can move: a
// length, a count of samples, and the decoder's own memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tether {

/// The longest recording: ten minutes, and no more samples than ten minutes of 48 kHz stereo
/// (115 MB as 16-bit), whatever its rate and channels.
inline constexpr int kMaxRecordingSeconds = 600;
inline constexpr std::uint64_t kMaxRecordingSamples =
    std::uint64_t{kMaxRecordingSeconds} * 48000 * 2;

/// A decoded recording: 16-bit samples, interleaved by channel.
struct OggRecording {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int rate = 0;
};

/// Decodes an Ogg Vorbis file; nothing, with `why` (what a message says of the file), when it
/// is not one, is damaged, or holds more than a recording may.
std::optional<OggRecording> DecodeOggVorbis(std::string_view bytes, std::string& why);

}  // namespace tether
