// SDL rumble backend. Devices come and go (a controller unplugged), so a failed play closes
// the device and the next play looks again.
#include "engine/platform/HapticsSdl.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace tether {

namespace {
// Turns each haptic pattern into two motor strengths and a duration, and plays it on one device
// opened on demand. Play goes through OpenDevice, which keeps the device it has or searches again,
// controllers before haptic devices, so at most one of _controller and _haptic is set. A
// controller gets both strengths, a haptic device a single one. CloseDevice clears both pointers,
// which is what makes the next search happen.
struct Rumble {
    Uint16 low;   // large motor, felt as a thud
    Uint16 high;  // small motor, felt as a tick
    Uint32 ms;
};

Rumble PatternRumble(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return {0, 0x3000, 20};
        case HapticPattern::Success:
            return {0x4000, 0x8000, 120};
        case HapticPattern::Warning:
            return {0x8000, 0x4000, 150};
        case HapticPattern::Failure:
            return {0xC000, 0x6000, 250};
        case HapticPattern::LightImpact:
            return {0x2000, 0x5000, 30};
        case HapticPattern::MediumImpact:
            return {0x6000, 0x8000, 50};
        case HapticPattern::HeavyImpact:
            return {0xFFFF, 0xA000, 80};
    }
    return {0, 0, 0};
}
}  // namespace

HapticsSdl::HapticsSdl() {
    // When this fails the flag stays false, which stops OpenDevice from searching and the
    // destructor from quitting subsystems that were not started here.
    _subsystemReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    if (!_subsystemReady) Log::Warning("haptics: SDL rumble unavailable: ", SDL_GetError());
}

HapticsSdl::~HapticsSdl() {
    // The device has to close before its subsystem quits, while its handle is still valid.
    CloseDevice();
    if (_subsystemReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

bool HapticsSdl::available() {
    return OpenDevice();
}

bool HapticsSdl::OpenDevice() {
    if (!_subsystemReady) return false;
    if (_controller || _haptic) return true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            _controller = c;
            return true;
        }
        // A pad without rumble is let go and the search goes on, so it does not hide a rumbling
        // one at a later index.
        SDL_GameControllerClose(c);
    }
    // Phones expose their vibrator as a haptic device with the rumble effect.
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            _haptic = h;
            return true;
        }
        SDL_HapticClose(h);
    }
    return false;
}

void HapticsSdl::CloseDevice() {
    if (_controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
    if (_haptic) SDL_HapticClose(static_cast<SDL_Haptic*>(_haptic));
    _controller = nullptr;
    _haptic = nullptr;
}

bool HapticsSdl::Play(HapticPattern pattern) {
    if (!OpenDevice()) return false;
    Rumble r = PatternRumble(pattern);
    bool ok = false;
    if (_controller) {
        ok = SDL_GameControllerRumble(static_cast<SDL_GameController*>(_controller), r.low, r.high,
                                      r.ms) == 0;
    } else if (_haptic) {
        // The haptic rumble takes one strength in [0, 1], so the stronger motor decides: Selection
        // has 0 and 0x3000, which gives 12288 / 65535, about 0.19.
        float strength = static_cast<float>(r.low > r.high ? r.low : r.high) / 65535.0f;
        ok = SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(_haptic), strength, r.ms) == 0;
    }
    if (!ok) CloseDevice();
    return ok;
}

}  // namespace tether
