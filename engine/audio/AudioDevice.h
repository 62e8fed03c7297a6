// Where sounds end up: the mixer on a sound card, or a recording of what would have played
// (headless runs, tests, machines without sound). The audio system decides what plays; a
// device only plays it.
#pragma once

#include "engine/audio/Sound.h"

namespace tether {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts one copy of a sound; `voice` names it for Stop. Volume 0-1, pitch a factor.
    virtual void Play(int voice, const Sound& sound, float volume, float pitch) = 0;
    /// Ends a copy early; a voice that has ended already is ignored.
    virtual void Stop(int voice) = 0;
    /// Replaces the music loop (one at a time).
    virtual void PlayMusic(const Sound& sound, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
    /// The level of everything, 0 (silent) to 1.
    virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace tether
