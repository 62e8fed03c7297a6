// SDL2_mixer, loaded when sound output first opens instead of with the program: the game's
// first frame does not wait for the mixer and the codecs it pulls in, and a machine without
// the library still plays, silently.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace tether {

class MixerLibrary {
public:
    /// The mixer's file name on this platform.
    static const char* DefaultFile();
    /// The library in `file` with every function the mixer device calls, loaded once and kept
    /// for the rest of the run; null when it cannot be loaded or lacks one of them, with the
    /// reason (naming the file and what was missing) in `error`.
    static const MixerLibrary* Load(const std::string& file, std::string& error);

    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    // The functions, with the mixer's own signatures.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_MasterVolume) MasterVolume = nullptr;
    decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;

private:
    MixerLibrary() = default;
    void* _handle = nullptr;
};

}  // namespace tether
