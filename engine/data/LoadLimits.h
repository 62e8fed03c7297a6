// Bounds on what one load may ask for, so a hostile or broken file is refused, not followed.
#pragma once

#include <cstddef>

namespace tether::data {

inline constexpr std::size_t kMaxFileBytes = 8u << 20;  // one content file
inline constexpr int kMaxNesting = 64;                  // YAML nesting and object depth
inline constexpr int kMaxTemplateDepth = 16;            // templates inside templates
inline constexpr std::size_t kMaxObjects = 50000;       // objects created by one load
inline constexpr std::size_t kMaxNodes = 1000000;       // YAML nodes read by one load
inline constexpr std::size_t kMaxListItems = 100000;    // items of one list value
inline constexpr std::size_t kMaxErrors = 200;          // errors reported for one load

}  // namespace tether::data
