// Haptics through SDL's rumble: a game controller's motors on desktops, the vibrator that SDL
// exposes on phones. Each pattern is a fixed pair of motor strengths and a duration.
#pragma once

#include "engine/platform/Haptics.h"

namespace tether {

class HapticsSdl : public Haptics {
public:
    HapticsSdl();
    ~HapticsSdl() override;
    HapticsSdl(const HapticsSdl&) = delete;
    HapticsSdl& operator=(const HapticsSdl&) = delete;

    /// Plays on the first device that rumbles; false when none does.
    bool Play(HapticPattern pattern) override;
    /// A rumble-capable device was found.
    bool available();

private:
    bool OpenDevice();
    void CloseDevice();

    bool _subsystemReady = false;
    void* _controller = nullptr;  // SDL_GameController*
    void* _haptic = nullptr;      // SDL_Haptic*
};

}  // namespace tether
