/*
 * Fills a table of the mixer's functions from a shared library opened at run time, one table for
 * each file name. `Load` looks in its map of finished tables first, then opens the file, looks up
 * each function by name, and stores the table only when nothing is missing. A mutex held through
 * the whole call keeps two threads from loading the same file twice.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL_loadso.h>

#include <map>
#include <memory>
#include <mutex>

namespace tether {

#ifndef TETHER_MIXER_FILE
#if defined(_WIN32)
#define TETHER_MIXER_FILE "SDL2_mixer.dll"
#elif defined(__APPLE__)
#define TETHER_MIXER_FILE "libSDL2_mixer-2.0.0.dylib"
#elif defined(__ANDROID__)
#define TETHER_MIXER_FILE "libSDL2_mixer.so"
#else
#define TETHER_MIXER_FILE "libSDL2_mixer-2.0.so.0"
#endif
#endif

// A build that defines TETHER_MIXER_FILE itself overrides the choice by platform.
const char* MixerLibrary::DefaultFile() {
    return TETHER_MIXER_FILE;
}

namespace {
// F is deduced from the member passed as `out`, so the cast takes on the mixer's own signature.
// Absent names are gathered, not returned at the first one, so a single message can list them all.
template <typename F>
bool Resolve(void* handle, const char* name, F& out, std::string& missing) {
    out = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    if (!out) missing += missing.empty() ? name : std::string(", ") + name;
    return out != nullptr;
}
}  // namespace

const MixerLibrary* MixerLibrary::Load(const std::string& file, std::string& error) {
    // Loaded libraries stay for the run: a device closed and opened again finds it here, and
    // no code the sound thread may still be leaving is unmapped under it.
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<MixerLibrary>> loaded;
    std::lock_guard<std::mutex> lock(guard);
    // Only successes are stored, so a file that failed is tried again on the next call.
    if (auto it = loaded.find(file); it != loaded.end()) return it->second.get();

    void* handle = SDL_LoadObject(file.c_str());
    if (!handle) {
        error = "cannot load the sound mixer " + file + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<MixerLibrary> lib(new MixerLibrary());
    lib->_handle = handle;
    std::string missing;
    Resolve(handle, "Mix_OpenAudio", lib->OpenAudio, missing);
    Resolve(handle, "Mix_CloseAudio", lib->CloseAudio, missing);
    Resolve(handle, "Mix_QuerySpec", lib->QuerySpec, missing);
    Resolve(handle, "Mix_AllocateChannels", lib->AllocateChannels, missing);
    Resolve(handle, "Mix_ReserveChannels", lib->ReserveChannels, missing);
    Resolve(handle, "Mix_PlayChannelTimed", lib->PlayChannelTimed, missing);
    Resolve(handle, "Mix_HaltChannel", lib->HaltChannel, missing);
    Resolve(handle, "Mix_Playing", lib->Playing, missing);
    Resolve(handle, "Mix_Volume", lib->Volume, missing);
    Resolve(handle, "Mix_MasterVolume", lib->MasterVolume, missing);
    Resolve(handle, "Mix_SetPostMix", lib->SetPostMix, missing);
    Resolve(handle, "Mix_RegisterEffect", lib->RegisterEffect, missing);
    if (!missing.empty()) {
        error = "the sound mixer " + file + " lacks " + missing + " (SDL2_mixer 2.6 or later needed)";
        // The table has no destructor that closes its handle, so it is closed here by hand.
        SDL_UnloadObject(handle);
        return nullptr;
    }
    return loaded.emplace(file, std::move(lib)).first->second.get();
}

}  // namespace tether
