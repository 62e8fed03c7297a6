// Feeds arbitrary bytes to the sound reader as a recipe, a WAV and an OGG file. Any crash,
// hang, leak or buffer far larger than the input is a bug: bad data must only be refused.
#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tether;
    Log::SetConsoleLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* path : {"sounds/fuzz.yaml", "sounds/fuzz.wav", "sounds/fuzz.ogg"}) {
        data::DataErrors errors;
        LoadSoundFile(bytes, path, errors);
        CheckSoundFile(bytes, path, errors);
    }
    return 0;
}
