// The run's sound: which sounds play, at what volume and pitch, how many copies of one sound
// overlap, master volume and mute, and the one music loop. It draws pitch variation from a
// generator of its own, so sound never changes the game's random numbers.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tether {

class AudioSystem {
public:
    /// Seconds of real time; copies end by it.
    using Clock = std::function<double()>;

    AudioSystem(std::unique_ptr<SoundLibrary> library, std::unique_ptr<AudioDevice> device,
                std::uint64_t seed, Clock clock);

    /// Plays one copy of the sound at `path`, `volume` (0-1) times the sound's own. Returns
    /// the copy's voice, or 0 when nothing started: no such sound, or as many copies as the
    /// sound allows still sounding.
    int Play(const std::string& path, float volume = 1.0f, const void* owner = nullptr);
    void Stop(int voice);
    /// Ends every copy started for `owner`.
    void StopAll(const void* owner);

    /// Starts a music loop in place of the one playing (the same loop keeps playing).
    void PlayMusic(const std::string& path, float volume = 1.0f, const void* owner = nullptr);
    /// Ends the music when `owner` started it (null: whoever did).
    void StopMusic(const void* owner = nullptr);
    const std::string& music() const { return _musicPath; }

    void SetMasterVolume(float volume);
    float masterVolume() const { return _masterVolume; }
    void SetMuted(bool muted);
    bool muted() const { return _muted; }
    /// The music's own level, 0-1, under the master volume.
    void SetMusicVolume(float volume);
    float musicVolume() const { return _musicVolume; }

    /// Effects started this run (music loops not counted).
    int soundsPlayed() const { return _soundsPlayed; }
    int PlayCount(const std::string& path) const;
    /// Copies of the sound still sounding now.
    int CopiesPlaying(const std::string& path) const;

    /// Plays on `device` from now on: master volume and the music loop carry over; effects
    /// still sounding on the old device end with it. (The sound output opens after the first
    /// frame; until then a recorder stands in.)
    void ReplaceDevice(std::unique_ptr<AudioDevice> device);

    SoundLibrary& library() { return *_library; }
    AudioDevice& device() { return *_device; }

private:
    struct Copy {
        int voice;
        const Sound* sound;
        double endsAt;
        const void* owner;
    };
    void DropEnded();
    void ApplyMaster();

    std::unique_ptr<SoundLibrary> _library;
    std::unique_ptr<AudioDevice> _device;
    Random _pitch;
    Clock _clock;
    std::vector<Copy> _copies;
    std::map<std::string, int, std::less<>> _counts;
    int _nextVoice = 1;
    int _soundsPlayed = 0;
    float _masterVolume = 1.0f;
    bool _muted = false;
    float _musicVolume = 1.0f;
    std::string _musicPath;
    float _musicSourceVolume = 1.0f;
    const void* _musicOwner = nullptr;
};

}  // namespace tether
