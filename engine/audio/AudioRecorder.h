// An audio device that remembers what it was asked to play instead of playing it: the recent
// plays and stops (a long headless run keeps a bounded record) and how many there were.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/RecentLog.h"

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

    /// The recent plays, oldest first (every one while fewer than a thousand were made).
    const std::vector<struct Play>& played() const { return _played.entries(); }
    /// Every play since the start.
    std::size_t playCount() const { return _played.total(); }
    /// The music loop now playing, or empty.
    const std::string& music() const { return _music; }
    float masterVolume() const { return _masterVolume; }
    float musicVolume() const { return _musicVolume; }
    /// The recent stops, oldest first.
    const std::vector<int>& stopped() const { return _stopped.entries(); }

private:
    RecentLog<struct Play> _played;
    RecentLog<int> _stopped;
    std::string _music;
    float _masterVolume = 1.0f;
    float _musicVolume = 1.0f;
};

}  // namespace tether
