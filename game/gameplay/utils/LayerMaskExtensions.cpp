// Layer number of a one-layer mask, by shifting the mask down to its last bit.
#include "game/gameplay/utils/LayerMaskExtensions.h"

#include <cstdint>

namespace tether::game::LayerMaskExtensions {

int ToLayer(LayerMask mask) {
    // A signed mask is zero or negative exactly when it is empty or has bit 31 set.
    std::int32_t m = mask.value;
    int layer = m > 0 ? 0 : 31;
    while (m > 1) {
        m >>= 1;
        ++layer;
    }
    return layer;
}

}  // namespace tether::game::LayerMaskExtensions
