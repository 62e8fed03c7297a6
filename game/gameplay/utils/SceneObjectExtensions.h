// Layer tests on scene objects, used by contact filters and blasts to pick what they touch,
// and where what an object spawns belongs.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Project.h"

namespace tether::game::SceneObjectExtensions {

/// True when the bit of the object's layer is set in `mask`.
bool IsInLayer(const GameObject& object, LayerMask mask);

/// Where what `object` spawns (shots, shards, markers) is put so that it goes when the
/// object's level goes: the root of its hierarchy, the level itself. Null for an object at
/// the root, which then spawns at the root too.
Transform* SpawnParentOf(GameObject& object);

}  // namespace tether::game::SceneObjectExtensions
