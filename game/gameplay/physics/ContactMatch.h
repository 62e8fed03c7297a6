// The test every contact filter shares: the other object counts when it carries the
// filter's tag or lies in one of its layers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "game/gameplay/utils/SceneObjectExtensions.h"

#include <string>

namespace tether::game {

/// True when `tag` is not empty and `other` carries it, or when `other`'s layer is in `layers`.
inline bool MatchesTagOrLayer(const GameObject& other, const std::string& tag, LayerMask layers) {
    return (!tag.empty() && other.CompareTag(tag)) ||
           SceneObjectExtensions::IsInLayer(other, layers);
}

}  // namespace tether::game
