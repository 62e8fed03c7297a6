// Layer membership as a bit test on the mask; the spawn parent as the hierarchy's root.
#include "game/gameplay/utils/SceneObjectExtensions.h"

#include "engine/core/Transform.h"

#include <cstdint>

namespace tether::game::SceneObjectExtensions {

bool IsInLayer(const GameObject& object, LayerMask mask) {
    // Unsigned so that layer 31 (the sign bit of the mask) shifts cleanly.
    const auto bits = static_cast<std::uint32_t>(mask.value);
    const std::uint32_t layerBit = 1u << static_cast<unsigned>(object.layer());
    return bits == (bits | layerBit);
}

Transform* SpawnParentOf(GameObject& object) {
    Transform& root = object.transform().root();
    return &root == &object.transform() ? nullptr : &root;
}

}  // namespace tether::game::SceneObjectExtensions
