// The recording audio device.
#include "engine/audio/AudioRecorder.h"

namespace tether {

// The voice number is not kept, so entries here cannot be matched with those Stop records.
void AudioRecorder::Play(int, const Sound& sound, float volume, float pitch) {
    _played.push_back({sound.path, volume, pitch, false});
}

void AudioRecorder::Stop(int voice) {
    _stopped.push_back(voice);
}

// StopMusic clears _music but leaves this entry in the history.
void AudioRecorder::PlayMusic(const Sound& sound, float volume) {
    _music = sound.path;
    _musicVolume = volume;
    _played.push_back({sound.path, volume, 1.0f, true});
}

}  // namespace tether
