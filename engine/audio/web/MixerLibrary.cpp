// SDL2_mixer linked into the page: a browser loads no libraries at run time, so the mixer
// device's function table points at the mixer built into the program.
#include "engine/audio/MixerLibrary.h"

namespace tether {

const char* MixerLibrary::DefaultFile() {
    return "SDL2_mixer (linked)";
}

const MixerLibrary* MixerLibrary::Load(const std::string&, std::string&) {
    static const MixerLibrary* linked = [] {
        auto* lib = new MixerLibrary();
        lib->OpenAudio = &::Mix_OpenAudio;
        lib->CloseAudio = &::Mix_CloseAudio;
        lib->QuerySpec = &::Mix_QuerySpec;
        lib->AllocateChannels = &::Mix_AllocateChannels;
        lib->ReserveChannels = &::Mix_ReserveChannels;
        lib->PlayChannelTimed = &::Mix_PlayChannelTimed;
        lib->HaltChannel = &::Mix_HaltChannel;
        lib->Playing = &::Mix_Playing;
        lib->Volume = &::Mix_Volume;
        lib->MasterVolume = &::Mix_MasterVolume;
        lib->SetPostMix = &::Mix_SetPostMix;
        lib->RegisterEffect = &::Mix_RegisterEffect;
        return lib;
    }();
    return linked;
}

}  // namespace tether
