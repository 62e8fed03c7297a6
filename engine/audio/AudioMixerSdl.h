// The audio device on SDL2_mixer: a pool of channels for effects and one kept for music. The
// mixer library is loaded when the device first opens (MixerLibrary).
// SDL_mixer has no pitch control, so each pitch a sound is played at is resampled once (in
// steps of half a percent) and kept with the sound. What the mixer puts out passes through
// the master bus (MasterBus): a limiter, and the music ducked under loud moments.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MasterBus.h"
#include "engine/audio/MixerLibrary.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tether {

class AudioMixerSdl : public AudioDevice {
public:
    /// Opens the default sound output through the mixer library in `library`; null (with one
    /// warning) when the machine has no sound output or the library cannot be loaded.
    static std::unique_ptr<AudioMixerSdl> Open(int channels = 24,
                                               const std::string& library = MixerLibrary::DefaultFile());
    ~AudioMixerSdl() override;
    AudioMixerSdl(const AudioMixerSdl&) = delete;
    AudioMixerSdl& operator=(const AudioMixerSdl&) = delete;

    void Play(int voice, const Sound& sound, float volume, float pitch) override;
    void Stop(int voice) override;
    void PlayMusic(const Sound& sound, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;
    void SetMasterVolume(float volume) override;

private:
    struct Chunk;
    explicit AudioMixerSdl(const MixerLibrary& mix);
    Chunk* ChunkFor(const Sound& sound, int pitchStep);

    const MixerLibrary& _mix;
    int _rate = 0;
    unsigned short _format = 0;
    int _channels = 0;
    // Chunks by sound and pitch step; each keeps its converted samples alive while it plays.
    std::map<std::pair<const Sound*, int>, std::unique_ptr<Chunk>> _chunks;
    std::vector<int> _voiceOnChannel;  // the voice each channel plays, 0 for none
    // Null when the output's sample format is not the 16-bit one the bus works in.
    std::unique_ptr<MasterBus> _bus;
};

}  // namespace tether
