// Ogg Vorbis through stb_vorbis, whose allocations are routed through a budget for the file
// (its malloc and free are ours), and whose headers are checked first where it trusts them.
#include "engine/audio/OggDecode.h"

#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <unordered_set>

namespace {
// The OGG decoder's own memory (the tables it sets up from a file's headers), for one file at
// a time: headers that claim tables past the budget are refused instead of allocated, memory
// is cleared (the decoder frees a half-built table's entries when it gives up on one), and
// what it leaves behind on a damaged file is freed when the file is done.
constexpr std::size_t kDecoderBytes = 16u << 20;  // and eight bytes for each byte of the file

struct DecoderMemory {
    std::size_t budget = 0;
    std::unordered_set<void*> live;
};
thread_local DecoderMemory* tDecoderMemory = nullptr;

void* DecoderAlloc(std::size_t bytes) {
    DecoderMemory* m = tDecoderMemory;
    if (!m || bytes > m->budget) return nullptr;
    void* p = std::calloc(1, bytes ? bytes : 1);
    if (!p) return nullptr;
    m->budget -= bytes;
    m->live.insert(p);
    return p;
}

void DecoderFree(void* p) {
    if (!p) return;
    if (tDecoderMemory) tDecoderMemory->live.erase(p);
    std::free(p);
}

class DecoderScope {
public:
    explicit DecoderScope(std::size_t budget) {
        _memory.budget = budget;
        tDecoderMemory = &_memory;
    }
    ~DecoderScope() {
        for (void* p : _memory.live) std::free(p);
        tDecoderMemory = nullptr;
    }
    DecoderScope(const DecoderScope&) = delete;
    DecoderScope& operator=(const DecoderScope&) = delete;

private:
    DecoderMemory _memory;
};
}  // namespace

#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#define malloc(bytes) DecoderAlloc(bytes)
#define free(p) DecoderFree(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_vorbis.h>
#pragma GCC diagnostic pop
#undef malloc
#undef free

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tether {
namespace {
// The comment header (an Ogg Vorbis stream's second packet, from its second page on) read as
// the decoder reads it: the decoder allocates what the vendor string's and each comment's
// length claim and reads that far, so each must fit in what the packet holds.
bool OggCommentsFit(std::string_view bytes, std::string& why) {
    std::string packet;
    bool whole = false;
    // A page: "OggS", version, flags, position (8), serial, number, checksum, segment count,
    // the segments' sizes, then their bytes.
    for (std::size_t at = 0, page = 0; !whole && at + 27 <= bytes.size(); ++page) {
        const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
        std::size_t data = at + 27 + segments;
        if (bytes.substr(at, 4) != "OggS" || data > bytes.size()) break;
        for (std::size_t i = 0; i < segments && !whole; ++i) {
            const std::size_t size = static_cast<unsigned char>(bytes[at + 27 + i]);
            if (page > 0) {
                if (data < bytes.size()) packet += bytes.substr(data, size);
                whole = size < 255;
            }
            data += size;
        }
        at = data;
    }
    if (packet.size() < 7 || packet.compare(0, 7, "\x03vorbis") != 0) return true;  // not one
    std::size_t at = 7;
    auto claim = [&](std::uint64_t bytesClaimed, const char* what) {
        const std::size_t left = packet.size() - at;
        if (bytesClaimed <= left) return true;
        why = std::string("expected an OGG comment header that fits in its packet: ") + what +
              " at byte " + std::to_string(at) + " claims " + std::to_string(bytesClaimed) +
              " bytes, and " + std::to_string(left) + " follow";
        return false;
    };
    auto length = [&](const char* what, std::uint64_t unit, std::uint64_t& out) {
        if (!claim(4, what)) return false;
        out = 0;
        for (int b = 3; b >= 0; --b) out = out << 8 | static_cast<unsigned char>(packet[at + b]);
        at += 4;
        return claim(out * unit, what);
    };
    std::uint64_t vendor = 0, count = 0, comment = 0;
    if (!length("the vendor string", 1, vendor)) return false;
    at += vendor;
    if (!length("the comment count", 4, count)) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (!length("a comment", 1, comment)) return false;
        at += comment;
    }
    return true;
}

// "600 s", "1.5 s": a length as a message gives it.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

}  // namespace

// Decoded a block at a time: a recording that says it lasts longer than a recording may is
// refused before any of it is decoded, and one whose audio runs on past what it said (or that
// says nothing) is refused as soon as it passes the limit, so no file makes the decoder hold
// more than the limit.
std::optional<OggRecording> DecodeOggVorbis(std::string_view bytes, std::string& why) {
    if (!OggCommentsFit(bytes, why)) return std::nullopt;
    // Comments take at most some six times their bytes, so they always fit in the budget.
    const DecoderScope memory(kDecoderBytes + 8 * bytes.size());
    int error = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &error, nullptr);
    const stb_vorbis_info info = vorbis ? stb_vorbis_get_info(vorbis) : stb_vorbis_info{};
    OggRecording out;
    out.channels = info.channels;
    out.rate = info.sample_rate <= INT_MAX ? static_cast<int>(info.sample_rate) : 0;
    auto refuse = [&](std::string message) -> std::optional<OggRecording> {
        if (vorbis) stb_vorbis_close(vorbis);
        why = std::move(message);
        return std::nullopt;
    };
    if (!vorbis && error == VORBIS_outofmem)
        return refuse("the OGG file's headers ask for more decoder memory than " +
                      std::to_string(kDecoderBytes >> 20) + " MB and eight times the file");
    const int channels = out.channels, rate = out.rate;
    if (!vorbis || channels <= 0 || rate <= 0)
        return refuse("expected an Ogg Vorbis file; this one cannot be decoded");
    const std::uint64_t maxFrames = std::min(std::uint64_t{kMaxRecordingSeconds} * rate,
                                             kMaxRecordingSamples / channels);
    const std::string limit = "a recording lasts at most " + Seconds(kMaxRecordingSeconds) +
                              " and holds at most " + std::to_string(kMaxRecordingSamples) +
                              " samples";
    const std::uint64_t declared = stb_vorbis_stream_length_in_samples(vorbis);  // 0: unknown
    if (declared > maxFrames)
        return refuse("the recording says it lasts " + Seconds(double(declared) / rate) + " (" +
                      std::to_string(declared * channels) + " samples); " + limit);
    std::vector<std::int16_t>& pcm = out.samples;
    pcm.reserve(static_cast<std::size_t>(declared) * channels);
    std::vector<float> block(4096 * static_cast<std::size_t>(channels));
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(
            vorbis, channels, block.data(), static_cast<int>(block.size()));
        if (frames <= 0) break;
        if (pcm.size() / channels + frames > maxFrames)
            return refuse("the recording decodes to more than it may hold; " + limit);
        // Here rather than in the decoder: a damaged stream decodes to any float, NaN too.
        for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels; ++i) {
            const float v = block[i] * 32768.0f;
            pcm.push_back(static_cast<std::int16_t>(
                v == v ? std::clamp(std::round(v), -32768.0f, 32767.0f) : 0.0f));
        }
    }
    stb_vorbis_close(vorbis);
    vorbis = nullptr;
    if (pcm.empty()) return refuse("expected an Ogg Vorbis file; this one cannot be decoded");
    return out;
}

}  // namespace tether
