// The recording haptics backend.
#include "engine/platform/HapticsRecorder.h"

namespace tether {

bool HapticsRecorder::Play(HapticPattern pattern) {
    _played.push_back(pattern);
    return true;
}

}  // namespace tether
