// Deciding what plays.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace tether {

// The pitch generator starts from the seed mixed with a constant, so it does not repeat the
// sequence of a generator given the plain seed. The device gets the master level here, before any
// play can reach it.
AudioSystem::AudioSystem(std::unique_ptr<SoundLibrary> library, std::unique_ptr<AudioDevice> device,
                         std::uint64_t seed, Clock clock)
    : _library(std::move(library)),
      _device(std::move(device)),
      _pitch(seed ^ 0x9E3779B97F4A7C15ULL),
      _clock(std::move(clock)) {
    ApplyMaster();
}

void AudioSystem::DropEnded() {
    const double now = _clock();
    std::erase_if(_copies, [now](const Copy& c) { return c.endsAt <= now; });
}

int AudioSystem::Play(const std::string& path, float volume, const void* owner) {
    auto sound = _library->Get(path);
    if (!sound) return 0;
    DropEnded();
    // Ended copies were dropped just above, so what is counted here still sounds. Copies match by
    // the address of the Sound, not by path.
    const auto copies = std::count_if(_copies.begin(), _copies.end(),
                                      [&](const Copy& c) { return c.sound == sound.get(); });
    if (copies >= sound->maxCopies) return 0;
    // Every play draws, so the variation of one sound never depends on another's cap.
    float pitch = 1.0f;
    if (sound->pitchVariation > 0.0f)
        pitch += _pitch.Range(-sound->pitchVariation, sound->pitchVariation);
    const int voice = _nextVoice++;
    // Pitch also changes speed, so the end time is scaled by it: a 2 s sound at pitch 1.25 ends
    // after 1.6 s.
    _copies.push_back({voice, sound.get(), _clock() + sound->Duration() / pitch, owner});
    ++_soundsPlayed;
    ++_counts[path];
    _device->Play(voice, *sound, std::clamp(volume, 0.0f, 1.0f) * sound->volume, pitch);
    return voice;
}

void AudioSystem::Stop(int voice) {
    auto it = std::find_if(_copies.begin(), _copies.end(),
                           [voice](const Copy& c) { return c.voice == voice; });
    if (it == _copies.end()) return;
    _copies.erase(it);
    _device->Stop(voice);
}

void AudioSystem::StopAll(const void* owner) {
    // Stop erases from _copies, which would invalidate the iterators of a loop over it, so the
    // voices are gathered first.
    std::vector<int> voices;
    for (const Copy& c : _copies)
        if (c.owner == owner) voices.push_back(c.voice);
    for (int v : voices) Stop(v);
}

void AudioSystem::PlayMusic(const std::string& path, float volume, const void* owner) {
    // Asking for the loop already playing only moves its ownership: the earlier owner's StopMusic
    // then no longer ends it.
    _musicOwner = owner;
    if (path == _musicPath) return;
    auto sound = _library->Get(path);
    if (!sound) {
        StopMusic();
        return;
    }
    _musicPath = path;
    _musicSourceVolume = std::clamp(volume, 0.0f, 1.0f) * sound->volume;
    _musicOwner = owner;
    _device->PlayMusic(*sound, _musicSourceVolume * _musicVolume);
}

void AudioSystem::StopMusic(const void* owner) {
    if (_musicPath.empty() || (owner && owner != _musicOwner)) return;
    _musicPath.clear();
    _musicOwner = nullptr;
    _device->StopMusic();
}

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMaster();
}

void AudioSystem::SetMuted(bool muted) {
    _muted = muted;
    ApplyMaster();
}

void AudioSystem::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // The source's share is kept apart from the music level, so a change recomputes the product:
    // 0.5 from the source at level 0.4 gives 0.2.
    if (!_musicPath.empty()) _device->SetMusicVolume(_musicSourceVolume * _musicVolume);
}

void AudioSystem::ReplaceDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    _device->StopMusic();
    _device = std::move(device);
    // These voices belonged to the old device. Left here they would still count against maxCopies.
    _copies.clear();
    ApplyMaster();
    if (_musicPath.empty()) return;
    if (auto sound = _library->Get(_musicPath))
        _device->PlayMusic(*sound, _musicSourceVolume * _musicVolume);
}

void AudioSystem::ApplyMaster() {
    _device->SetMasterVolume(_muted ? 0.0f : _masterVolume);
}

int AudioSystem::PlayCount(const std::string& path) const {
    auto it = _counts.find(path);
    return it == _counts.end() ? 0 : it->second;
}

int AudioSystem::CopiesPlaying(const std::string& path) const {
    // A const method cannot drop ended copies, so they are filtered by time instead.
    const double now = _clock();
    return static_cast<int>(std::count_if(_copies.begin(), _copies.end(), [&](const Copy& c) {
        return c.sound->path == path && c.endsAt > now;
    }));
}

}  // namespace tether
