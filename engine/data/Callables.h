// What a listener may call: every registered operation of a component type and its bases,
// SetEnabled on any component, and SetActive on a GameObject (level data toggles objects).
#pragma once

#include "engine/data/LevelValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace tether::data {

/// The callable `name` of a component type (with bases), or null.
const Callable* FindComponentCallable(const ComponentType& type, std::string_view name);
/// The callable `name` of a GameObject, or null.
const Callable* FindObjectCallable(std::string_view name);
/// Names for "did you mean".
std::vector<std::string> ComponentCallableNames(const ComponentType& type);
std::vector<std::string> ObjectCallableNames();

}  // namespace tether::data
