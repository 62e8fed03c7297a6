// An audio device that remembers what it was asked to play instead of playing it.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <string>
#include <vector>

namespace tether {

class AudioRecorder : public AudioDevice {
public:
    struct Play {
        std::string sound;  ///< the content path
        float volume = 1.0f;
        float pitch = 1.0f;
        bool music = false;
    };

    void Play(int voice, const Sound& sound, float volume, float pitch) override;
    void Stop(int voice) override;
    void PlayMusic(const Sound& sound, float volume) override;
    void SetMusicVolume(float volume) override { _musicVolume = volume; }
    void StopMusic() override { _music.clear(); }
    void SetMasterVolume(float volume) override { _masterVolume = volume; }

    const std::vector<struct Play>& played() const { return _played; }
    /// The music loop now playing, or empty.
    const std::string& music() const { return _music; }
    float masterVolume() const { return _masterVolume; }
    float musicVolume() const { return _musicVolume; }
    const std::vector<int>& stopped() const { return _stopped; }

private:
    std::vector<struct Play> _played;
    std::vector<int> _stopped;
    std::string _music;
    float _masterVolume = 1.0f;
    float _musicVolume = 1.0f;
};

}  // namespace tether
