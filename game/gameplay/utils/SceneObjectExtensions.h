// Layer tests on scene objects, used by contact filters and blasts to pick what they touch.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Project.h"

namespace tether::game::SceneObjectExtensions {

/// True when the bit of the object's layer is set in `mask`.
bool IsInLayer(const GameObject& object, LayerMask mask);

}  // namespace tether::game::SceneObjectExtensions
