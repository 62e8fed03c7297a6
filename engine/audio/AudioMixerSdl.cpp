// SDL2_mixer device. Channel 0 is reserved for the music loop; effects take any other free
// channel, and a play with no channel free is dropped.
#include "engine/audio/AudioMixerSdl.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tether {

namespace {
// Plays sounds through SDL2_mixer, converting each sound once per pitch step to the device's
// format and keeping the result for later plays. Open sets up the library, the output, the
// channels and, for 16-bit output, a master bus that processes the final mix and ducks the music.
// Play records which voice took which channel so that Stop can find it again. The bus and the
// converted samples are used from the sound thread, so they must outlive playback.
constexpr int kMusicChannel = 0;
constexpr int kPitchStepsPerUnit = 200;  // half a percent

// Maps 0-1 to the mixer's integer scale, where MIX_MAX_VOLUME is 128: 0.5 gives 64, and values
// outside the range are clamped.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The bus's two stages, called by the mixer on the sound thread.
void BusPostMix(void* bus, Uint8* stream, int bytes) {
    static_cast<MasterBus*>(bus)->Process(reinterpret_cast<std::int16_t*>(stream),
                                          static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}
void BusDuckMusic(int, void* stream, int bytes, void* bus) {
    static_cast<MasterBus*>(bus)->DuckMusic(static_cast<std::int16_t*>(stream),
                                            static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}
}  // namespace

// Owns the sample bytes that `chunk.abuf` points to, so `data` must not be resized once the chunk
// is filled in.
struct AudioMixerSdl::Chunk {
    std::vector<Uint8> data;
    Mix_Chunk chunk{};
};

AudioMixerSdl::AudioMixerSdl(const MixerLibrary& mix) : _mix(mix) {}

// Null means no sound output could be opened; each failure undoes what was started before it.
std::unique_ptr<AudioMixerSdl> AudioMixerSdl::Open(int channels, const std::string& library) {
    std::string error;
    const MixerLibrary* mix = MixerLibrary::Load(library, error);
    if (!mix) {
        Log::Warning("audio: ", error, "; playing silently");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: no sound output (", SDL_GetError(), "); playing silently");
        return nullptr;
    }
    if (mix->OpenAudio(kSoundRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("audio: no sound output (", SDL_GetError(), "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioMixerSdl> mixer(new AudioMixerSdl(*mix));
    // The device may have settled on another rate, format or channel count than requested;
    // conversions and the bus use these actual values.
    mix->QuerySpec(&mixer->_rate, &mixer->_format, &mixer->_channels);
    // At least two channels, one for music and one for effects.
    const int allocated = mix->AllocateChannels(std::max(2, channels));
    // Keeps channel 0 out of the search when an effect asks for any free channel.
    mix->ReserveChannels(1);
    mixer->_voiceOnChannel.assign(static_cast<std::size_t>(allocated), 0);
    if (mixer->_format == AUDIO_S16SYS) {
        mixer->_bus = std::make_unique<MasterBus>(mixer->_rate, mixer->_channels);
        mix->SetPostMix(&BusPostMix, mixer->_bus.get());
        // Must follow the creation of the bus, since the level sent to the mixer depends on
        // whether there is one.
        mixer->SetMasterVolume(1.0f);
    } else {
        Log::Warning("audio: the sound output's sample format has no limiter; loud moments may clip");
    }
    return mixer;
}

// The post-mix callback goes first because it holds a pointer to the bus. Channels are halted and
// the device closed before the members, with the samples being played, are destroyed.
AudioMixerSdl::~AudioMixerSdl() {
    _mix.SetPostMix(nullptr, nullptr);
    _mix.HaltChannel(-1);
    _mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioMixerSdl::Chunk* AudioMixerSdl::ChunkFor(const Sound& sound, int pitchStep) {
    // The key holds the sound's address, not its content, so a sound must stay in place with its
    // samples unchanged while this device is in use.
    auto key = std::make_pair(&sound, pitchStep);
    if (auto it = _chunks.find(key); it != _chunks.end()) return it->second.get();
    // Playing samples of rate r as if they were of rate r * pitch raises the pitch by that
    // factor; SDL's converter then brings them to the device's rate.
    const int sourceRate =
        std::max(1000, static_cast<int>(std::lround(static_cast<double>(kSoundRate) * pitchStep /
                                                    kPitchStepsPerUnit)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, _format, static_cast<Uint8>(_channels),
                          _rate) < 0) {
        Log::Warning("audio: cannot convert ", sound.path, ": ", SDL_GetError());
        return nullptr;
    }
    auto chunk = std::make_unique<Chunk>();
    const std::size_t bytes = sound.samples.size() * sizeof(std::int16_t);
    // SDL converts in place, and `len_mult` is the most the data can grow on the way, so the
    // buffer is sized for that before the samples are copied in.
    chunk->data.resize(bytes * static_cast<std::size_t>(cvt.len_mult) + 16);
    std::memcpy(chunk->data.data(), sound.samples.data(), bytes);
    cvt.buf = chunk->data.data();
    cvt.len = static_cast<int>(bytes);
    std::size_t length = bytes;
    // When the formats already match there is nothing to convert and the copied bytes are played
    // as they are.
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::Warning("audio: cannot convert ", sound.path, ": ", SDL_GetError());
            return nullptr;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Zero tells the mixer that it does not own the buffer.
    chunk->chunk.allocated = 0;
    chunk->chunk.abuf = chunk->data.data();
    chunk->chunk.alen = static_cast<Uint32>(length);
    chunk->chunk.volume = MIX_MAX_VOLUME;
    Chunk* raw = chunk.get();
    _chunks.emplace(key, std::move(chunk));
    return raw;
}

void AudioMixerSdl::Play(int voice, const Sound& sound, float volume, float pitch) {
    if (sound.samples.empty()) return;
    // Rounding to steps lets close pitches share one converted copy: 1.003 * 200 = 200.6 becomes
    // step 201, a factor of 1.005. The floor of 1 keeps zero or negative pitches from giving an
    // unusable rate.
    const int step = std::max(1, static_cast<int>(std::lround(pitch * kPitchStepsPerUnit)));
    Chunk* chunk = ChunkFor(sound, step);
    if (!chunk) return;
    const int channel = _mix.PlayChannelTimed(-1, &chunk->chunk, 0, -1);
    if (channel < 0) return;  // every channel busy: this copy is dropped
    _mix.Volume(channel, MixVolume(volume));
    if (static_cast<std::size_t>(channel) < _voiceOnChannel.size())
        _voiceOnChannel[static_cast<std::size_t>(channel)] = voice;
}

void AudioMixerSdl::Stop(int voice) {
    // Starts at 1 to leave the music alone. A voice stays noted after its sound ends until the
    // channel is reused, when the new voice overwrites it, so a late Stop cannot cut off another
    // sound.
    for (std::size_t ch = 1; ch < _voiceOnChannel.size(); ++ch)
        if (_voiceOnChannel[ch] == voice) {
            _voiceOnChannel[ch] = 0;
            if (_mix.Playing(static_cast<int>(ch))) _mix.HaltChannel(static_cast<int>(ch));
        }
}

void AudioMixerSdl::PlayMusic(const Sound& sound, float volume) {
    // Halts first, so an empty or unconvertible sound leaves silence rather than the old loop.
    _mix.HaltChannel(kMusicChannel);
    if (sound.samples.empty()) return;
    // The step for a pitch of exactly 1.
    Chunk* chunk = ChunkFor(sound, kPitchStepsPerUnit);
    if (!chunk) return;
    if (_mix.PlayChannelTimed(kMusicChannel, &chunk->chunk, sound.loop ? -1 : 0, -1) < 0) return;
    _mix.Volume(kMusicChannel, MixVolume(volume));
    // The mixer drops a channel's effects when it stops, so the duck goes on with each loop.
    if (_bus) _mix.RegisterEffect(kMusicChannel, &BusDuckMusic, nullptr, _bus.get());
}

void AudioMixerSdl::SetMusicVolume(float volume) {
    _mix.Volume(kMusicChannel, MixVolume(volume));
}

void AudioMixerSdl::StopMusic() {
    _mix.HaltChannel(kMusicChannel);
}

void AudioMixerSdl::SetMasterVolume(float volume) {
    // Channels are mixed with the bus's headroom; the bus gives the level back.
    _mix.MasterVolume(MixVolume(_bus ? volume * MasterBus::kChannelHeadroom : volume));
}

}  // namespace tether
