// The audio device on SDL2_mixer: a pool of channels for effects and one kept for music.
// SDL_mixer has no pitch control, so each pitch a sound is played at is resampled once (in
// steps of half a percent) and kept with the sound.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tether {

class AudioMixerSdl : public AudioDevice {
public:
    /// Opens the default sound output; null (with one warning) when the machine has none.
    static std::unique_ptr<AudioMixerSdl> Open(int channels = 24);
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
    AudioMixerSdl() = default;
    Chunk* ChunkFor(const Sound& sound, int pitchStep);

    int _rate = 0;
    unsigned short _format = 0;
    int _channels = 0;
    // Chunks by sound and pitch step; each keeps its converted samples alive while it plays.
    std::map<std::pair<const Sound*, int>, std::unique_ptr<Chunk>> _chunks;
    std::vector<int> _voiceOnChannel;  // the voice each channel plays, 0 for none
};

}  // namespace tether
